#include "game/screens/StartScreen.h"

#include "game/GameScreenManager.h"

void StartScreen::StartGame()
{
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_SCREEN, false);
}
