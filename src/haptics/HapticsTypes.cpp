#include "haptics/HapticsTypes.h"

#include "engine/core/TypeRegistration.h"
#include "haptics/HapticsManager.h"

namespace PXHaptics::Haptics
{
void RegisterHapticsTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Engine::RegisterType<HapticsManager>();
}
} // namespace PXHaptics::Haptics
