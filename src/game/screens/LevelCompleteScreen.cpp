#include "game/screens/LevelCompleteScreen.h"

#include "game/GameScreenManager.h"

void LevelCompleteScreen::ResetGame()
{
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::START_SCREEN, false);
}
