#include "game/screens/StartScreen.h"

#include "game/GameManager.h"
#include "game/GameScreenManager.h"

#include "engine/scene/SceneManager.h"

// The level's end shows its screen at once: its glyphs are rasterised while the title waits. Its
// template loads in a load step too, not in the title's first frame.
void StartScreen::Start()
{
    Engine::SceneManager::QueueLoadWork(
        []
        {
            GameScreenManager::PrewarmScreen(GameScreenManager::ScreenID::LEVEL_COMPLETE);
            return false;
        });
}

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
