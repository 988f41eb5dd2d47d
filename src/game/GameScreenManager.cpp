/*
 * Turns screen ids into prefab paths and passes them on to the one screen stack. Each call that
 * names a screen goes through GetScreenDir, so an id outside the table throws before the stack is
 * changed.
 */
#include "game/GameScreenManager.h"

#include "user_interface/ScreenManager.h"

#include <array>
#include <stdexcept>

namespace
{
// An entry's position is the numeric value of its ScreenID, so the order must follow the enum and
// a new id needs its path at the matching index.
const std::array<std::string, 6>& ScreenDir()
{
    static const std::array<std::string, 6> table = {
        "NONE",
        "Prefabs/Screens/StartScreen",
        "Prefabs/Screens/GameScreen",
        "Prefabs/Screens/LevelCompleteScreen",
        "Prefabs/Screens/GameOverScreen",
        "Prefabs/Screens/LevelSelectScreen",
    };
    return table;
}

PXUserInterface::ScreenManager& Stack()
{
    Engine::Ref<PXUserInterface::ScreenManager> manager = PXUserInterface::ScreenManager::Instance();
    return *manager; // none only while the app quits: Engine::NullReferenceError
}
} // namespace

const std::string& GameScreenManager::GetScreenDir(ScreenID screen)
{
    const auto index = static_cast<int32_t>(screen);
    if (index < 0 || index >= static_cast<int32_t>(ScreenDir().size()))
        throw std::out_of_range("GameScreenManager: screen id " + std::to_string(index) + " is not a screen");
    // The table is static, so the returned reference stays valid after the call.
    return ScreenDir()[static_cast<size_t>(index)];
}

Engine::Ref<PXUserInterface::Screen> GameScreenManager::PushScreen(ScreenID screen, bool pushBehind)
{
    return Stack().PushScreen(GetScreenDir(screen), pushBehind);
}

Engine::Ref<PXUserInterface::Screen> GameScreenManager::ReplaceScreen(ScreenID screen, bool pushBehind)
{
    return Stack().ReplaceScreen(GetScreenDir(screen), pushBehind);
}

void GameScreenManager::PopScreen()
{
    Stack().PopScreen();
}

void GameScreenManager::ReplaceAllScreens(ScreenID screen)
{
    Stack().ReplaceAllScreens(GetScreenDir(screen));
}

void GameScreenManager::PrewarmScreen(ScreenID screen)
{
    Stack().PrewarmScreen(GetScreenDir(screen));
}
