/*
 * Boots the game's first scene for each test, picks levels through the level list's buttons or the
 * game manager, and checks which scenes, stump and colours are then in. A stage's scenes load over
 * several frames, so a test asks for a level, steps until the manager reports the stage ready, and
 * then compares the loaded scenes with the names the scene handler gives for that level. Levels
 * are indexed from 0, so index 2 is the level the comments call level 3.
 */
#include "framework/FrameworkTypes.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "game/Stump.h"
#include "game/StumpPalette.h"
#include "game/screens/LevelCompleteScreen.h"
#include "game/screens/LevelSelectScreen.h"
#include "game/screens/StartScreen.h"
#include "gameplay/levels/SceneHandler.h"
#include "gameplay/levels/SimplePaletteManager.h"
#include "gameplay/progress/GameProgressManager.h"
#include "user_interface/ScreenManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
struct LevelsScenario : ::testing::Test
{
    // The world member is already built when this body runs, so the scene loads into a running
    // engine. The types are registered before the load, because the scene's objects are made from
    // them.
    LevelsScenario()
    {
        PXCore::RegisterFrameworkTypes();
        RegisterGameTypes();
        Engine::SceneManager::LoadSceneNow(Engine::SceneManager::FirstSceneName(),
                                           Engine::LoadSceneMode::Single);
        world.Step(3);
    }

    // Sorted by name, so comparing two lists does not depend on the order in which the scenes
    // finished loading.
    static std::vector<std::string> LoadedScenes()
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < Engine::SceneManager::SceneCount(); ++i)
            names.push_back(Engine::SceneManager::GetSceneAt(i).Name());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The stage of `level` is in, with the boot and game scenes and nothing of any earlier stage.
    static void ExpectOnlyTheStageOf(int32_t level)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on to its next line.
        GameManager& manager = *GameManager::Instance();
        ASSERT_EQ(manager.StageLevel(), level);
        ASSERT_TRUE(manager.StageReady());
        std::vector<std::string> expected = PXGameplay::SceneHandler::Instance()->GetLoadedSceneNames(level);
        // Three stage scenes plus Boot and Game make five names. Comparing whole lists means that
        // a scene left over from an earlier stage fails the test just as a missing one does.
        ASSERT_EQ(expected.size(), 3u);
        expected.push_back("Boot");
        expected.push_back("Game");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(LoadedScenes(), expected);
        EXPECT_EQ(Engine::Object::FindObjectsOfType<Stump>().size(), 1u);
    }

    // Gives up silently after 30 frames; a stage that never became ready is reported by the
    // StageReady check in ExpectOnlyTheStageOf. The last step runs in either case, one frame
    // beyond the ready state.
    void StepUntilStageReady()
    {
        for (int32_t i = 0; i < 30 && !GameManager::Instance()->StageReady(); ++i)
            world.Step();
        world.Step();
    }

    Engine::Testing::World world;
};
} // namespace

TEST_F(LevelsScenario, TheLevelListUnlocksTheLevelsReachedAndReplaysTheChosenStage)
{
    // Four levels done means that indices 0 to 4 can be played: the four finished ones and the
    // next.
    PXGameplay::GameProgressManager::Instance()->OverrideLevel(4);
    auto screens = PXUserInterface::ScreenManager::Instance();
    screens->GetCurrentScreen().As<StartScreen>()->OpenLevelSelect();
    world.Step(2);
    LevelSelectScreen* list = screens->GetCurrentScreen().As<LevelSelectScreen>().Get();
    ASSERT_NE(list, nullptr);
    Engine::Transform* grid = list->Transform().Find(LevelSelectScreen::GRID);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->ChildCount(), 12);
    for (int32_t cell = 0; cell < grid->ChildCount(); ++cell)
    {
        Engine::Transform& face = *grid->GetChild(cell).Find("Face");
        const bool reached = cell <= 4; // levels 1 to 4 done, the fifth is next
        EXPECT_EQ(grid->GetChild(cell).GetComponent<Engine::Button>()->Interactable(), reached) << cell;
        // A reached cell must have no Lock child at all, while Number exists in both cases and is
        // only switched off, so it can be looked up without a null check.
        EXPECT_EQ(face.Find("Lock") != nullptr, !reached) << cell;
        EXPECT_EQ(face.Find("Number")->GameObject().ActiveSelf(), reached) << cell;
    }
    // Index 5 is the sixth level, the first one past those reached.
    EXPECT_THROW(GameManager::Instance()->ReplayLevel(5), std::out_of_range);

    // Level 3 (the third hand-made stage) again: its stage replaces the one behind the start screen.
    grid->GetChild(2).GetComponent<Engine::Button>()->OnClick().Invoke();
    StepUntilStageReady();
    ExpectOnlyTheStageOf(2);
    EXPECT_EQ(PXGameplay::SceneHandler::Instance()->GetLoadedSceneNames(2)[1], "StumpStar");

    // Its palette is on the stage and in the sky.
    const StumpPalette& palette =
        *PXGameplay::SimplePaletteManager::Instance()->GetPaletteForLevelAs<StumpPalette>(2);
    const Engine::Color ground =
        Engine::Resources::Load<Engine::Material>("Stages/Materials/Ground")->Color();
    // Red and blue are compared on the ground and green on the sky, so both places where the
    // palette is applied are covered.
    EXPECT_EQ(ground.r, palette.ground.r);
    EXPECT_EQ(ground.b, palette.ground.b);
    EXPECT_EQ(Engine::Camera::Main()->BackgroundColor().g, palette.sky.g);

    // A replayed level pays as any other but leaves the count of levels reached; the start screen
    // then stands in front of the next level again.
    Engine::Object::FindObjectOfType<Stump>()->ShowLevelComplete();
    world.Step();
    // Level 2 was replayed with the count at 4; had the replay counted as progress, this would
    // read 5.
    EXPECT_EQ(PXGameplay::GameProgressManager::CurrentLevel(), 4);
    screens->GetCurrentScreen().As<LevelCompleteScreen>()->ResetGame();
    StepUntilStageReady();
    ExpectOnlyTheStageOf(4);
}

TEST_F(LevelsScenario, ALaterChoiceReplacesAStageStillLoading)
{
    PXGameplay::GameProgressManager::Instance()->OverrideLevel(3);
    GameManager& manager = *GameManager::Instance();
    manager.ReplayLevel(1);
    manager.ReplayLevel(3); // the same frame: the first request's stage never shows
    StepUntilStageReady();
    ExpectOnlyTheStageOf(3);
    // Ten more frames give a late scene of the dropped request for level 1 the chance to turn up,
    // which the second check would show as extra names or a second stump.
    world.Step(10);
    ExpectOnlyTheStageOf(3);
}
