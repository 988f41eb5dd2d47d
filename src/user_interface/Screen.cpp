/*
 * Both hooks pop the top of the ScreenManager stack unless a subclass overrides them.
 */
#include "user_interface/Screen.h"

#include "user_interface/ScreenManager.h"

namespace PXUserInterface
{
void Screen::OnBackPressed()
{
    ScreenManager::Instance()->PopScreen();
}
void Screen::OnBlackClicked()
{
    ScreenManager::Instance()->PopScreen();
}
} // namespace PXUserInterface
