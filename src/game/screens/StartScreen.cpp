#include "game/screens/StartScreen.h"

#include "game/GameManager.h"
#include "game/GameScreenManager.h"

void StartScreen::StartGame()
{
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_SCREEN, false);
    if (Engine::Ref<GameManager> manager = GameManager::Instance())
        manager->LoadGameScene(GameManager::GameSceneUse::Play);
}

void StartScreen::OpenLevelSelect()
{
    GameScreenManager::PushScreen(GameScreenManager::ScreenID::LEVEL_SELECT, false);
}
