#include "game/GameTypes.h"

#include "core/PellixTypes.h"

void RegisterGameTypes() { PXCore::RegisterPellixTypes(); }
