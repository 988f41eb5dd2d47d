/*
 * Checks how a stage or level number is turned into a scene, client id or palette, and how
 * SceneHelper answers for scenes by name. LoopedListIndex is tested by itself first, then through
 * the list assets, which take the stage and the loop window and name themselves in the errors. The
 * palette manager follows a different rule: it goes round its whole list. The asset and scene
 * tests run in the LevelsTest fixture, which supplies the files and the world that is stepped.
 */
#include "gameplay/levels/LevelsKit.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistration.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/levels/SceneHelper.h"
#include "gameplay/levels/SceneListLooping.h"
#include "gameplay/levels/SimplePaletteManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace LevelsTestTypes
{
// A game's palette: the framework's palette base with content of its own.
class MeadowPalette : public PXGameplay::SimplePaletteScriptable
{
    // The asset files in the palette test give this qualified name as their type, so the two
    // spellings must stay the same.
    ENGINE_TYPE(LevelsTestTypes::MeadowPalette, PXGameplay::SimplePaletteScriptable)

public:
    // Red differs per palette in the test, 0.1 times its index, so it shows which file an object
    // came from.
    Engine::Color ground{0.0f, 0.0f, 0.0f, 1.0f}; // designer-set
    ENGINE_FIELDS(ground)
};
} // namespace LevelsTestTypes

namespace
{
using AssetTestKit::ContainsAll;
using LevelsKit::LevelsTest;
using PXGameplay::LoopedListIndex;

TEST(SceneListLooping, PastTheEndTheLastEntriesRepeatInOrder)
{
    struct Case
    {
        size_t count;
        int window;
        std::vector<int> stages;
        std::vector<int> entries;
    };
    // Below count the stage is the entry. From count on it is count - window + (stage - count) %
    // window: with 10 entries and a window of 3, stage 13 gives 7 + 3 % 3 = 7 and stage 14 gives 7
    // + 4 % 3 = 8. A window as long as the list repeats it from entry 0.
    const Case cases[] = {
        {10, 3, {0, 9, 10, 11, 12, 13, 14}, {0, 9, 7, 8, 9, 7, 8}},
        {10, 1, {10, 11, 500}, {9, 9, 9}},
        {10, 10, {10, 11, 19, 20}, {0, 1, 9, 0}},
        {5, 2, {5, 6, 7, 8}, {3, 4, 3, 4}},
        {1, 1, {0, 1, 2}, {0, 0, 0}},
    };
    for (const Case& c : cases)
        for (size_t i = 0; i < c.stages.size(); ++i)
            EXPECT_EQ(LoopedListIndex(c.stages[i], c.window, c.count, "list"), c.entries[i])
                << "L = " << c.count << ", B = " << c.window << ", stage " << c.stages[i];
}

TEST(SceneListLooping, BadStagesAndWindowsThrowNamingTheListAndTheStage)
{
    struct Case
    {
        int stage;
        int window;
        size_t count;
        bool emptyError; // InvalidOperationError rather than out_of_range
    };
    // Stage 0 of an empty list also lies past the end, but the last row expects the other
    // exception type for it, so emptiness has to be tested before the range.
    const Case cases[] = {
        {-1, 3, 10, false},  // negative stage
        {10, 0, 10, false},  // no loop window past the end
        {10, 11, 10, false}, // a window larger than the list would read before its start
        {0, 1, 0, true},     // empty list
    };
    for (const Case& c : cases)
    {
        const std::string stage = "stage " + std::to_string(c.stage);
        try
        {
            LoopedListIndex(c.stage, c.window, c.count, "MultiSceneListData \"Levels/Pools\"");
            ADD_FAILURE() << stage << " with B = " << c.window << " was accepted";
        }
        catch (const Engine::InvalidOperationError& e)
        {
            EXPECT_TRUE(c.emptyError) << e.what();
            EXPECT_TRUE(ContainsAll(e.what(), {"\"Levels/Pools\"", stage}));
        }
        catch (const std::out_of_range& e)
        {
            EXPECT_FALSE(c.emptyError) << e.what();
            EXPECT_TRUE(ContainsAll(e.what(), {"\"Levels/Pools\"", stage}));
        }
    }
    // Inside the list the window is not consulted.
    EXPECT_EQ(LoopedListIndex(9, 0, 10, "list"), 9);
}

TEST_F(LevelsTest, ListAssetsLoadFromTheirFilesAndLoopThroughTheirEntries)
{
    const auto simple = Simple("Simple", {{"one", "A"}, {"two", "B"}, {"three", "C"}});
    EXPECT_EQ(simple->GetScene(1, 2).GetName(), "B");
    EXPECT_EQ(simple->GetScene(3, 2).GetName(), "B"); // entries 1, 2 repeat
    // Stage 4 of three entries with a window of 2 is entry 1 + (4 - 3) % 2 = 2.
    EXPECT_EQ(simple->GetClientId(4, 2), "three");
    // The lambda turns the exception into its text, so that type and message are checked in one
    // expectation; another exception type would leave it and fail the test.
    EXPECT_TRUE(ContainsAll(
        [&]
        {
            try
            {
                simple->GetScene(3, 0);
            }
            catch (const std::out_of_range& e)
            {
                return std::string(e.what());
            }
            return std::string();
        }(),
        {"SimpleSceneListData \"Levels/Simple\"", "stage 3"}));

    const auto multi = Multi("Multi", {{"A", "B"}, {"C"}});
    EXPECT_EQ(multi->GetScenes(0, 1).size(), 2u);
    EXPECT_EQ(multi->GetScenes(5, 1)[0].GetName(), "C");
    EXPECT_EQ(multi->GetClientId(2, 2), "Multi_0");

    const auto table =
        Asset<PXGameplay::StageDifficultyData>("Table", {{"levels", {{{"difficulties", {0, 2}}}}}});
    EXPECT_EQ(table->levels[0].difficulties, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(table->difficultyList.size(), 5u); // the default names stay when the file names none
    EXPECT_EQ(table->difficultyList[3], "Medium Hard");
}

TEST_F(LevelsTest, TheSceneOfAClientIdIsTheLastEntryWithIt)
{
    const auto list = Simple("Ids", {{"meadow", "A"}, {"hill", "B"}, {"meadow", "C"}, {"", "Between"}});
    EXPECT_EQ(list->GetSceneNameFromClientID("meadow"), "C");
    EXPECT_EQ(list->GetSceneNameFromClientID("hill"), "B");
    EXPECT_EQ(list->GetSceneNameFromClientID("lake"), "");
}

TEST_F(LevelsTest, PalettesGoRoundByLevelAndKeepTheGamesOwnType)
{
    // Has to come before the loads, which find the class by the type named in the file.
    Engine::RegisterType<LevelsTestTypes::MeadowPalette>();
    std::vector<Engine::Ref<PXGameplay::SimplePaletteScriptable>> palettes;
    for (int i = 0; i < 3; ++i)
    {
        const std::string name = "Palette" + std::to_string(i);
        assets.Resource(
            "Levels/" + name + ".asset.json",
            nlohmann::json{{"type", "LevelsTestTypes::MeadowPalette"}, {"ground", {0.1 * i, 0.5, 0.2, 1}}}
                .dump());
        palettes.push_back(Engine::Resources::Load<PXGameplay::SimplePaletteScriptable>("Levels/" + name));
        ASSERT_TRUE(palettes.back()) << name;
    }
    const auto manager = PXGameplay::SimplePaletteManager::Instance();
    // Checked before SetPalettes, while the list is still empty and a modulo by its size would
    // divide by zero.
    EXPECT_THROW(manager->GetPaletteForLevel(0), std::out_of_range); // no palettes
    manager->SetPalettes(palettes);

    // The index is the level modulo 3, so 7 gives 1, 8 gives 2 and 3000 gives 0.
    const int levels[] = {0, 1, 2, 3, 7, 8, 3000};
    const int expected[] = {0, 1, 2, 0, 1, 2, 0};
    for (size_t i = 0; i < std::size(levels); ++i)
        EXPECT_EQ(manager->GetPaletteForLevel(levels[i]), palettes[static_cast<size_t>(expected[i])])
            << "level " << levels[i];
    // Loaded through the base type above, the object is still a MeadowPalette, so the typed getter
    // can return it with its ground.
    const auto seventh = manager->GetPaletteForLevelAs<LevelsTestTypes::MeadowPalette>(7);
    ASSERT_TRUE(seventh);
    EXPECT_FLOAT_EQ(seventh->ground.r, 0.1f);

    try
    {
        manager->GetPaletteForLevel(-1);
        ADD_FAILURE() << "a negative level got a palette";
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_TRUE(ContainsAll(e.what(), {"level -1"}));
    }
}

TEST_F(LevelsTest, SceneHelperAnswersFalseForScenesTheEngineCannotLoad)
{
    using Engine::SceneManager;
    EXPECT_TRUE(PXGameplay::SceneHelper::IsSceneValid("A"));
    EXPECT_FALSE(PXGameplay::SceneHelper::IsSceneValid("Nowhere"));
    EXPECT_FALSE(PXGameplay::SceneHelper::LoadSceneByName("Nowhere", Engine::LoadSceneMode::Additive));
    EXPECT_FALSE(PXGameplay::SceneHelper::UnloadScene("A")); // not loaded

    // Start becomes the active scene, the one that ReloadScene brings back at the end.
    SceneManager::LoadSceneNow("Start");
    EXPECT_TRUE(PXGameplay::SceneHelper::LoadSceneByName("A", Engine::LoadSceneMode::Additive));
    world.Step();
    ASSERT_NE(SceneManager::GetSceneByName("A"), nullptr);
    EXPECT_TRUE(PXGameplay::SceneHelper::UnloadScene("A"));
    world.Step();
    EXPECT_EQ(SceneManager::GetSceneByName("A"), nullptr);
    EXPECT_NE(SceneManager::GetSceneByName("Start"), nullptr);

    // Reloading replaces everything with a fresh copy of the active scene.
    PXGameplay::SceneHelper::LoadSceneByName("B", Engine::LoadSceneMode::Additive);
    world.Step();
    PXGameplay::SceneHelper::ReloadScene();
    world.Step();
    // A count of 1 shows that the old Start went too, not just B.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    ASSERT_NE(SceneManager::GetSceneByName("Start"), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("B"), nullptr);
}
} // namespace
