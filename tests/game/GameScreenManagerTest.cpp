/*
 * Checks which template path belongs to each screen and what happens when no screen can be pushed
 * or popped. The path lookup is tested first and needs no running world; the push and pop after it
 * need the registered types and a root canvas.
 */
#include "game/GameScreenManager.h"
#include "engine/core/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "user_interface/ScreenManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using ScreenID = GameScreenManager::ScreenID;

TEST(GameScreenManager, EveryScreenHasItsTemplatePathAndNoneNamesNoTemplate)
{
    struct Case
    {
        ScreenID screen;
        const char* dir;
    };
    const Case cases[] = {
        {ScreenID::NONE, "NONE"},
        {ScreenID::START_SCREEN, "Prefabs/Screens/StartScreen"},
        {ScreenID::GAME_SCREEN, "Prefabs/Screens/GameScreen"},
        {ScreenID::LEVEL_COMPLETE, "Prefabs/Screens/LevelCompleteScreen"},
        {ScreenID::GAME_OVER, "Prefabs/Screens/GameOverScreen"},
        {ScreenID::LEVEL_SELECT, "Prefabs/Screens/LevelSelectScreen"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameScreenManager::GetScreenDir(c.screen), c.dir) << static_cast<int>(c.screen);
    // 6 and -1 lie just outside the listed screens, and the lookup throws for them instead of
    // returning some path.
    EXPECT_THROW(GameScreenManager::GetScreenDir(static_cast<ScreenID>(6)), std::out_of_range);
    EXPECT_THROW(GameScreenManager::GetScreenDir(static_cast<ScreenID>(-1)), std::out_of_range);

    Engine::Testing::World world;
    PXCore::RegisterFrameworkTypes();
    RegisterGameTypes();
    Engine::GameObject& canvas =
        Engine::GameObject::Create("Canvas", nullptr, Engine::GameObject::TransformKind::Rect);
    PXUserInterface::ScreenManager::Instance()->SetRootCanvas(&canvas.AddComponent<Engine::Canvas>());
    // NONE has a path text but no template behind it, so the push throws. The stack must stay
    // empty, which is why the pop below has nothing to take off.
    EXPECT_THROW(GameScreenManager::PushScreen(ScreenID::NONE), Engine::NullReferenceError);
    EXPECT_EQ(PXUserInterface::ScreenManager::Instance()->GetScreenStackCount(), 0);
    EXPECT_THROW(GameScreenManager::PopScreen(), Engine::InvalidOperationError);
}
