/*
 * Boots the first scene in a simulated engine world and checks that a single start screen is on
 * the screen stack, then that starting a game swaps it for the game screen. The fixture registers
 * the framework and game types before a scene is loaded, and keeps console logging off until it is
 * torn down. Frames advance only through the world's steps, so each check looks at a known moment.
 */
#include "framework/FrameworkTypes.h"
#include "game/GameManager.h"
#include "game/GameScreenManager.h"
#include "game/GameTypes.h"
#include "game/screens/GameScreen.h"
#include "game/screens/StartScreen.h"
#include "user_interface/ScreenManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

namespace
{
struct BootScenario : ::testing::Test
{
    BootScenario()
    {
        PXCore::RegisterFrameworkTypes();
        RegisterGameTypes();
        Engine::Log::SetConsoleEnabled(false);
    }
    ~BootScenario() override { Engine::Log::SetConsoleEnabled(true); }

    Engine::Testing::World world;
};
} // namespace

TEST_F(BootScenario, FirstSceneOpensTheStartScreenAndStartGameReplacesItWithTheGameScreen)
{
    Engine::SceneManager::LoadSceneNow(Engine::SceneManager::FirstSceneName(), Engine::LoadSceneMode::Single);
    world.Step(5);

    auto screens = PXUserInterface::ScreenManager::Instance();
    ASSERT_TRUE(screens);
    ASSERT_EQ(screens->GetScreenStackCount(), 1);
    // Kept as a Ref because the last check asks whether the screen still exists: it turns false
    // once the object is destroyed.
    Engine::Ref<PXUserInterface::Screen> start = screens->GetCurrentScreen();
    ASSERT_TRUE(start.As<StartScreen>());
    EXPECT_TRUE(start->GameObject().ActiveInHierarchy());
    // Screens live under the root canvas the scene gave the game manager.
    ASSERT_NE(start->Transform().Parent(), nullptr);
    EXPECT_NE(start->Transform().Parent()->GameObject().GetComponent<Engine::Canvas>(), nullptr);

    start.As<StartScreen>()->StartGame();
    world.Step();
    EXPECT_EQ(screens->GetScreenStackCount(), 1);
    EXPECT_TRUE(screens->GetCurrentScreen().As<GameScreen>());
    EXPECT_FALSE(start); // the start screen is gone at the end of the frame
}
