#include "core/PellixTypes.h"

namespace PXCore
{
void RegisterPellixTypes() {}
} // namespace PXCore
