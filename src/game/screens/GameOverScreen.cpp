#include "game/screens/GameOverScreen.h"

#include "game/GameScreenManager.h"

void GameOverScreen::ResetGame()
{
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::START_SCREEN, false);
}
