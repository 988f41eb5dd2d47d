#include "game/GameManager.h"

#include "game/GameScreenManager.h"
#include "user_interface/ScreenManager.h"

void GameManager::Init()
{
    PXUserInterface::ScreenManager::Instance()->SetRootCanvas(m_canvas);
    GameScreenManager::PushScreen(GameScreenManager::ScreenID::START_SCREEN, false);
}
