/*
 * Pressing the button shows PopUpSettings, found by the prefab name that class supplies.
 */
#include "user_interface/SettingsButton.h"

#include "user_interface/PopUpSettings.h"

namespace PXUserInterface
{
void SettingsButton::OnPress()
{
    PXCore::UI::PopUpBase::ShowPopup<PopUpSettings>(PopUpSettings::PREFAB_NAME);
}
} // namespace PXUserInterface
