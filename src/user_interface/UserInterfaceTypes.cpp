/*
 * Registers the screen, its manager, the settings button and the settings pop-up with the engine.
 * The function-local flag is set before the registrations, so a repeated call returns at once and
 * registers nothing twice.
 */
#include "user_interface/UserInterfaceTypes.h"

#include "core/ui/UIAnimator.h"
#include "engine/core/TypeRegistration.h"
#include "engine/ui/Canvas.h" // complete field types for the registration
#include "user_interface/PopUpSettings.h"
#include "user_interface/Screen.h"
#include "user_interface/ScreenManager.h"
#include "user_interface/SettingsButton.h"

namespace PXUserInterface
{
void RegisterUserInterfaceTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Engine::RegisterType<Screen>();
    Engine::RegisterType<ScreenManager>();
    Engine::RegisterType<SettingsButton>();
    Engine::RegisterType<PopUpSettings>();
}
} // namespace PXUserInterface
