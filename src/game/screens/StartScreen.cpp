#include "game/screens/StartScreen.h"

#include "engine/scene/SceneManager.h"
#include "game/GameScreenManager.h"

namespace
{
constexpr const char* GAME_SCENE = "Game";
}

void StartScreen::StartGame()
{
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_SCREEN, false);
    // Every play cuts a fresh stump: the game scene joins the boot scene anew each time (at the end
    // of this frame), after the one of the last play has gone.
    if (Engine::SceneManager::GetSceneByName(GAME_SCENE))
        Engine::SceneManager::UnloadSceneAsync(GAME_SCENE);
    Engine::SceneManager::LoadScene(GAME_SCENE, Engine::LoadSceneMode::Additive);
}
