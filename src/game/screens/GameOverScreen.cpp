/*
 * Puts up the start screen first, then has the game scene loaded again as its backdrop.
 */
#include "game/screens/GameOverScreen.h"

#include "game/GameManager.h"
#include "game/GameScreenManager.h"

void GameOverScreen::ResetGame()
{
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::START_SCREEN, false);
    if (Engine::Ref<GameManager> manager = GameManager::Instance())
        manager->LoadGameScene(GameManager::GameSceneUse::Backdrop);
}
