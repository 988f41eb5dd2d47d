/*
 * Registers the manager type and the haptics start-up function; a static flag turns repeated calls
 * into no-ops, so neither is registered twice.
 */
#include "haptics/HapticsTypes.h"

#include "core/ServiceStartUp.h"
#include "engine/core/TypeRegistration.h"
#include "haptics/HapticsManager.h"
#include "haptics/HapticsStartUp.h"

namespace PXHaptics::Haptics
{
void RegisterHapticsTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Engine::RegisterType<HapticsManager>();
    PXCore::RegisterServiceStartUp(PXCore::ServiceStep::HAPTICS, &StartHapticsService);
}
} // namespace PXHaptics::Haptics
