/*
 * Registers the settings button and pop-up with the engine; a static flag makes every call after
 * the first return without registering again.
 */
#include "user_interface/SettingsTypes.h"

#include "core/ui/UIAnimator.h"
#include "engine/core/TypeRegistration.h"
#include "user_interface/PopUpSettings.h"
#include "user_interface/SettingsButton.h"

namespace PXUserInterface
{
void RegisterSettingsTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Engine::RegisterType<SettingsButton>();
    Engine::RegisterType<PopUpSettings>();
}
} // namespace PXUserInterface
