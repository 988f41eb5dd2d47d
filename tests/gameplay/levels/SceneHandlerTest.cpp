/*
 * Checks which scenes a SceneHandler loads for a stage number, where their roots end up and what
 * unloading removes. A test fills a Settings from Base, adds list assets made with Multi, Simple
 * or Table, and hands it through Handler to the shared instance. Load then requests a stage and
 * steps the world two frames, after which the handler's per-stage names and roots and the engine's
 * SceneManager are compared with the expectation. The handler carries the position for the next
 * root from one load to the next, so the order of loads matters.
 */
#include "gameplay/levels/LevelsKit.h"

#include "engine/assets/AssetError.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "gameplay/levels/SceneHandler.h"
#include "gameplay/levels/SceneRoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using AssetTestKit::ContainsAll;
using Engine::SceneManager;
using Engine::Vec3;
using PXGameplay::SceneHandler;
using PXGameplay::SceneRoot;
using Names = std::vector<std::string>;

// Not zero, so that an offset left out or added twice shifts a root by 0.5 along z, far beyond the
// tolerance in ExpectNear.
const Vec3 OFFSET{0.0f, 0.0f, 0.5f};

// Compares by the length of the difference, so one tolerance covers the three axes and float
// rounding in summed positions does not fail a test. A mismatch is recorded and the test goes on.
void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what)
{
    EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-4f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

Vec3 WorldStart(const SceneRoot& root)
{
    // No rotation is applied here, so the sum is a world point only while StartPoint gives an
    // offset along world axes, also for a turned root.
    return root.Transform().Position() + root.StartPoint();
}

Vec3 WorldEnd(const SceneRoot& root)
{
    return root.Transform().Position() + root.EndPoint();
}

class SceneHandlerTest : public LevelsKit::LevelsTest
{
protected:
    // Leaves the in-between scene and the lists to the caller. Start and final are given names
    // because ListScenes counts on both being loaded.
    SceneHandler::Settings Base(SceneHandler::LoadType type)
    {
        SceneHandler::Settings settings;
        settings.loader = type;
        settings.sceneStartOffset = OFFSET;
        settings.startScene.m_name = "Start";
        settings.finalScene.m_name = "Final";
        return settings;
    }

    SceneHandler& Handler(const SceneHandler::Settings& settings)
    {
        SceneHandler& handler = *SceneHandler::Instance();
        handler.Configure(settings);
        return handler;
    }

    // Loads the stage and runs frames until its callback ran; the callback must come by the second frame.
    void Load(SceneHandler& handler, int stage, bool resetPosition = false)
    {
        // The callback captures this local by reference, so it has to run before Load returns; the
        // two frames below are its time limit.
        int called = 0;
        handler.LoadStage(
            stage, [&] { ++called; }, resetPosition);
        EXPECT_EQ(called, 0) << "the callback ran before a frame passed";
        world.Step(2);
        EXPECT_EQ(called, 1) << "stage " << stage;
    }

    // A set merges scenes of the same name: with three stages loaded, their three Start scenes
    // count as one. A missing name thus proves that no copy is left, but a present one does not
    // tell how many there are.
    static std::set<std::string> LoadedScenes()
    {
        std::set<std::string> out;
        for (int i = 0; i < SceneManager::SceneCount(); ++i)
            out.insert(SceneManager::GetSceneAt(i).Name());
        return out;
    }

    // The names of the stage's list scenes: the scenes between the start and the final scene.
    static Names ListScenes(const SceneHandler& handler, int stage)
    {
        // Needs at least a start and a final scene in the record, or the two iterators would
        // cross. In-between scenes stay in: Start, A, Between, B, Final gives A, Between, B.
        const Names& all = handler.GetLoadedSceneNames(stage);
        return Names(all.begin() + 1, all.end() - 1);
    }
};

TEST_F(SceneHandlerTest, AMultiSceneStagePlacesFiveRootsEndToEndFromTheOffset)
{
    SceneHandler::Settings settings = Base(SceneHandler::MULTI_SCENE);
    settings.inbetweenScene.m_name = "Between";
    // One stage with two list scenes. The in-between scene goes between neighbours, so the stage
    // has 1 start + 2 list + 1 in-between + 1 final = 5 scenes.
    settings.multiOverrideList = Multi("Stages", {{"A", "B"}});
    SceneHandler& handler = Handler(settings);

    // Starts at -1 so that a callback that never ran differs from one that saw no roots. Load is
    // not used because the count has to be taken inside the callback.
    int rootsAtCallback = -1;
    handler.LoadStage(
        0, [&] { rootsAtCallback = static_cast<int>(handler.GetAllRootsForStage(0).size()); }, true);
    world.Step(2);
    EXPECT_EQ(rootsAtCallback, 5) << "the callback ran before the stage's scenes had loaded";

    EXPECT_EQ(handler.GetLoadedSceneNames(0), (Names{"Start", "A", "Between", "B", "Final"}));
    EXPECT_EQ(handler.GetScenarioSize(0), 2);
    const auto& roots = handler.GetAllRootsForStage(0);
    ASSERT_EQ(roots.size(), 5u);
    const Names order{"Start", "A", "Between", "B", "Final"};
    Vec3 expectedStart = OFFSET;
    for (size_t i = 0; i < roots.size(); ++i)
    {
        ASSERT_TRUE(roots[i]);
        EXPECT_EQ(roots[i]->GameObject().GetScene()->Name(), order[i]);
        ExpectNear(WorldStart(*roots[i]), expectedStart, "start of " + order[i]);
        expectedStart = WorldEnd(*roots[i]) + OFFSET;
    }
    // After the loop expectedStart is Final's end plus OFFSET: the stored position already
    // includes the gap.
    ExpectNear(handler.PositionForNextRoot(), expectedStart, "the next root's position");
    // The stage's start is taken before the offset is added, hence the origin although the first
    // root starts at 0.5.
    ExpectNear(handler.LastStageStartlPosition(), Vec3(0.0f), "the stage's start");

    // The next stage goes on from there.
    const Vec3 stageOneStart = handler.PositionForNextRoot();
    // Stage 0 is loaded a second time without a reset. Its roots are appended to the same record,
    // so index 5 below is the second load's Start.
    Load(handler, 0);
    ExpectNear(handler.LastStageStartlPosition(), stageOneStart, "the second stage's start");
    // The stored position holds one OFFSET and a new stage adds another, so the gap between
    // Final's end and this Start is 1.0 along z.
    ExpectNear(WorldStart(*handler.GetAllRootsForStage(0)[5]), stageOneStart + OFFSET,
               "the second stage's first root");
}

TEST_F(SceneHandlerTest, WithOrientationEachRootFacesThePreviousExit)
{
    SceneHandler::Settings settings = Base(SceneHandler::MULTI_SCENE);
    settings.useOrientation = true;
    settings.sceneStartOffset = Vec3(0.0f);
    settings.multiOverrideList = Multi("Stages", {{"Turn"}});
    SceneHandler& handler = Handler(settings);
    Load(handler, 0, true);

    const auto& roots = handler.GetAllRootsForStage(0); // Start, Turn (exits towards +X), Final
    ASSERT_EQ(roots.size(), 3u);
    ExpectNear(roots[2]->Transform().Forward(), Vec3(1.0f, 0.0f, 0.0f), "the final root's forward");
    ExpectNear(WorldStart(*roots[2]), WorldEnd(*roots[1]), "the final root's start");
    ExpectNear(handler.OrientationForNextRoot(), Vec3(1.0f, 0.0f, 0.0f), "the next direction");
}

TEST_F(SceneHandlerTest, DifficultyScaleUsesTheOverrideStagesThenTheTableWithItsLastRowRepeated)
{
    SceneHandler::Settings settings = Base(SceneHandler::MULTI_SCENE_DIFFICULTY_SCALE);
    settings.inbetweenScene.m_name = "Between";
    settings.multiOverrideList = Multi("Stages", {{"A"}, {"B", "C"}});
    settings.multiDifficultyList = Multi("Pools", {{"P0a", "P0b", "P0c"}, {"P1a", "P1b"}, {"P2a"}});
    // Rows are indexed by stage and hold pool numbers. Rows 0 and 1 would give P2a, so getting A
    // and then B, C there shows that the override stages win. Stage 2 takes one scene from pool 0.
    // Stage 3 takes one from pool 1, then one from pool 2; stages 4 to 7 lie past the four rows
    // and use row 3 too.
    settings.difficultyData = Table("Table", {{2}, {2}, {0}, {1, 2}});
    settings.randomSeedFudge = 11;
    SceneHandler& handler = Handler(settings);

    const std::set<std::string> pool0{"P0a", "P0b", "P0c"}, pool1{"P1a", "P1b"};
    std::vector<Names> firstRun;
    for (int stage = 0; stage < 8; ++stage)
    {
        Load(handler, stage);
        firstRun.push_back(ListScenes(handler, stage));
    }
    EXPECT_EQ(firstRun[0], (Names{"A"}));
    EXPECT_EQ(firstRun[1], (Names{"B", "Between", "C"}));
    EXPECT_EQ(handler.GetScenarioSize(1), 2);
    ASSERT_EQ(firstRun[2].size(), 1u);
    EXPECT_TRUE(pool0.contains(firstRun[2][0])) << firstRun[2][0];
    EXPECT_EQ(handler.GetScenarioSize(2), 0); // the table's scenes are not counted
    for (int stage = 3; stage < 8; ++stage)   // row 3 and, past the table, row 3 again; no in-between
    {
        const Names& scenes = firstRun[static_cast<size_t>(stage)];
        ASSERT_EQ(scenes.size(), 2u) << "stage " << stage;
        EXPECT_TRUE(pool1.contains(scenes[0])) << "stage " << stage << ": " << scenes[0];
        EXPECT_EQ(scenes[1], "P2a") << "stage " << stage;
    }

    // The same stage and seed give the same scenes, whatever was loaded before.
    handler.UnloadAll();
    world.Step(2);
    // Another order than in the first run, so picks that depended on a running random sequence
    // would differ. Stages 0 and 1 are left out, as nothing in them is picked at random.
    for (int stage : {7, 2, 5, 3, 6, 4})
    {
        Load(handler, stage);
        EXPECT_EQ(ListScenes(handler, stage), firstRun[static_cast<size_t>(stage)]) << "stage " << stage;
    }
}

TEST_F(SceneHandlerTest, AutoScaleStagesAreOneSceneFromPoolZeroButNeverItsLast)
{
    SceneHandler::Settings settings = Base(SceneHandler::MULTI_SCENE_DIFFICULTY_AUTOSCALE);
    settings.inbetweenScene.m_name = "Between";
    settings.multiOverrideList = Multi("Stages", {{"A", "B"}});
    settings.multiDifficultyList = Multi("Pools", {{"P0a", "P0b", "P0c"}, {"P1a"}});
    SceneHandler& handler = Handler(settings);

    Load(handler, 0);
    EXPECT_EQ(ListScenes(handler, 0), (Names{"A", "Between", "B"}));
    std::set<std::string> picked;
    // Twenty-four picks from the two allowed scenes, enough for both to turn up with these
    // settings. P0c as pool 0's last scene and P1a from pool 1 must not appear.
    for (int stage = 1; stage < 25; ++stage)
    {
        Load(handler, stage);
        const Names scenes = ListScenes(handler, stage);
        ASSERT_EQ(scenes.size(), 1u) << "stage " << stage;
        picked.insert(scenes[0]);
        EXPECT_EQ(handler.GetScenarioSize(stage), 1);
        EXPECT_EQ(handler.DifficultyArray(), (std::vector<int32_t>{0}));
        handler.UnloadStage(stage);
    }
    EXPECT_EQ(picked, (std::set<std::string>{"P0a", "P0b"}));

    // A pool of one scene gives that scene.
    settings.multiDifficultyList = Multi("OnePool", {{"P1a"}});
    handler.Configure(settings);
    Load(handler, 30);
    EXPECT_EQ(ListScenes(handler, 30), (Names{"P1a"}));
}

TEST_F(SceneHandlerTest, LoadSceneByNamePlacesTheSceneByTheRequestedPosition)
{
    struct Case
    {
        bool resetPosition;
        bool keepSamePos;
        const char* startsAt; // "last stage start", "origin", "chain"
    };
    // keepSamePos wins over resetPosition, as the second row shows; without it, resetPosition
    // chooses between the origin and the end of the chain.
    const Case cases[] = {{false, true, "last stage start"},
                          {true, true, "last stage start"},
                          {true, false, "origin"},
                          {false, false, "chain"}};
    SceneHandler::Settings settings = Base(SceneHandler::MULTI_SCENE);
    settings.multiOverrideList = Multi("Stages", {{"A"}, {"B"}});
    SceneHandler& handler = Handler(settings);
    for (const Case& c : cases)
    {
        // The reset gives each case the same layout: stage 0 from the origin and stage 1 behind
        // it.
        Load(handler, 0, true);
        Load(handler, 1);
        const Vec3 lastStageStart = handler.LastStageStartlPosition();
        const Vec3 next = handler.PositionForNextRoot();
        // If stage 1 began near the origin, the expected places for the first three rows could not
        // be told apart.
        ASSERT_GT(glm::length(lastStageStart), 1.0f);

        int called = 0;
        handler.LoadSceneByName(
            1, "C", [&] { ++called; }, c.resetPosition, c.keepSamePos);
        world.Step(2);
        EXPECT_EQ(called, 1) << c.startsAt;
        const auto& roots = handler.GetAllRootsForStage(1);
        const Vec3 expected = std::string(c.startsAt) == "last stage start" ? lastStageStart
                              : std::string(c.startsAt) == "origin"         ? Vec3(0.0f)
                                                                            : next;
        ExpectNear(WorldStart(*roots.back()), expected, c.startsAt); // no offset is added
        EXPECT_EQ(handler.GetLoadedSceneNames(1).back(), "C");

        handler.UnloadAll();
        world.Step(2);
    }
}

TEST_F(SceneHandlerTest, UnloadingRemovesEveryRecordedSceneOfTheStageOnly)
{
    SceneHandler::Settings settings = Base(SceneHandler::MULTI_SCENE);
    settings.multiOverrideList = Multi("Stages", {{"A"}, {"Bare"}, {"B"}});
    SceneHandler& handler = Handler(settings);
    for (int stage = 0; stage < 3; ++stage)
        Load(handler, stage);
    ASSERT_EQ(LoadedScenes().count("Bare"), 1u);

    // A stage that shares its start and final scenes' names with the others loses only its own.
    const Engine::Ref<SceneRoot> stageTwoStart = handler.GetAllRootsForStage(2).front();
    int called = 0;
    handler.UnloadStage(0, [&] { ++called; });
    // The records go at once, while the scenes and the callback take until the next frame.
    EXPECT_FALSE(handler.LoadedSceneNames().contains(0));
    EXPECT_FALSE(handler.LoadedSceneRoots().contains(0));
    EXPECT_EQ(called, 0);
    world.Step();
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(LoadedScenes().contains("A"));
    EXPECT_TRUE(stageTwoStart) << "stage 2's start scene went with stage 0's";
    EXPECT_EQ(handler.GetScenarioSize(0), 1); // sizes stay

    // The stage of a scene without a root is unloaded all the same.
    const int before = SceneManager::SceneCount();
    handler.UnloadStage(1);
    world.Step();
    EXPECT_FALSE(LoadedScenes().contains("Bare"));
    // The three are Start, Bare and Final of stage 1. Bare has no root, so unloading by the
    // stage's roots would leave it behind.
    EXPECT_EQ(SceneManager::SceneCount(), before - 3);

    handler.UnloadAll([&] { ++called; });
    EXPECT_TRUE(handler.LoadedSceneNames().empty());
    EXPECT_TRUE(handler.LoadedSceneRoots().empty());
    world.Step();
    EXPECT_EQ(called, 2);
    for (const char* scene : {"Start", "A", "B", "Bare", "Final"})
        EXPECT_FALSE(LoadedScenes().contains(scene)) << scene << " is still loaded";
}

TEST_F(SceneHandlerTest, AStageUnloadedWhileItLoadsLeavesNoSceneAndMovesNothing)
{
    SceneHandler::Settings settings = Base(SceneHandler::MULTI_SCENE);
    settings.multiOverrideList = Multi("Stages", {{"A"}, {"B"}});
    SceneHandler& handler = Handler(settings);
    Load(handler, 0, true);
    const Vec3 next = handler.PositionForNextRoot();

    // No frame passes between these two calls, so the unload meets a stage whose scenes are still
    // on their way.
    handler.LoadStage(1);
    handler.UnloadAll();
    world.Step(3);
    EXPECT_TRUE(handler.LoadedSceneNames().empty());
    EXPECT_TRUE(handler.LoadedSceneRoots().empty());
    for (const char* scene : {"Start", "A", "B", "Final"})
        EXPECT_FALSE(LoadedScenes().contains(scene)) << scene << " is still loaded";
    // The request itself adds the offset that precedes a stage's first root. The scenes' lengths
    // are not added, because none of their roots was placed.
    ExpectNear(handler.PositionForNextRoot(), next + OFFSET, "the next position");
}

TEST_F(SceneHandlerTest, ClientIdRequestsLoadTheLastEntrysSceneOrAreDroppedWithAMessage)
{
    SceneHandler::Settings settings = Base(SceneHandler::SIMPLE_SCENE);
    settings.simple = Simple("Simple", {{"meadow", "A"}, {"hill", "B"}, {"meadow", "C"}});
    SceneHandler& handler = Handler(settings);

    handler.LoadStageByClientID(1, "meadow", {}, true);
    world.Step(2);
    // Of the two meadow entries the later one wins. This load type adds no start or final scene,
    // although Base names both.
    EXPECT_EQ(handler.GetLoadedSceneNames(1), (Names{"C"}));
    EXPECT_EQ(handler.GetStageClientId(1), "hill");   // the list's entry for stage 1, not the id asked for
    EXPECT_EQ(handler.GetStageClientId(7), "meadow"); // the last entry repeats
    handler.UnloadAll();
    world.Step();

    struct Case
    {
        SceneHandler::LoadType type;
        const char* id;
        const char* message;
    };
    const Case cases[] = {
        {SceneHandler::SIMPLE_SCENE, "lake", "No stage could be found with clientID of:lake"},
        {SceneHandler::MULTI_SCENE, "meadow", "LoadSceneByClientID currently only works with SIMPLE_SCENE"},
    };
    settings.multiOverrideList = Multi("Stages", {{"A"}});
    for (const Case& c : cases)
    {
        settings.loader = c.type;
        handler.Configure(settings);
        // Made anew for each case, so that one warning means one from this request.
        AssetTestKit::LogRecorder log;
        bool called = false;
        handler.LoadStageByClientID(0, c.id, [&] { called = true; });
        world.Step(2);
        EXPECT_FALSE(called) << c.message;
        EXPECT_TRUE(handler.LoadedSceneNames().empty()) << c.message;
        const auto warnings = log.Warnings();
        ASSERT_EQ(warnings.size(), 1u) << c.message;
        EXPECT_TRUE(ContainsAll(warnings[0], {c.message}));
    }
}

TEST_F(SceneHandlerTest, DataAndCallerErrorsThrowNamingTheListOrStageAndLoadNothing)
{
    struct Case
    {
        const char* what;
        std::function<void(SceneHandler::Settings&)> setUp;
        std::function<void(SceneHandler&)> call;
        std::vector<std::string> messageParts;
    };
    const std::vector<Case> cases = {
        {"a negative stage",
         [&](SceneHandler::Settings& s) { s.multiOverrideList = Multi("Stages1", {{"A"}}); },
         [](SceneHandler& h) { h.LoadStage(-2); },
         {"stage -2"}},
        {"past the list with no loop window",
         [&](SceneHandler::Settings& s)
         {
             s.loader = SceneHandler::SIMPLE_SCENE;
             s.simple = Simple("Simple", {{"a", "A"}, {"b", "B"}});
             // Stage 2 is the first past the two entries, and a window of 0 leaves nothing to
             // repeat.
             s.loopedLevelbuffer = 0;
         },
         [](SceneHandler& h) { h.LoadStage(2); },
         {"\"Levels/Simple\"", "stage 2"}},
        {"an empty override list",
         [&](SceneHandler::Settings& s) { s.multiOverrideList = Multi("Empty", {}); },
         [](SceneHandler& h) { h.LoadStage(0); },
         {"\"Levels/Empty\"", "stage 0"}},
        {"an empty difficulty table",
         [&](SceneHandler::Settings& s)
         {
             s.loader = SceneHandler::MULTI_SCENE_DIFFICULTY_SCALE;
             s.multiOverrideList = Multi("Stages2", {{"A"}});
             s.multiDifficultyList = Multi("Pools3", {{"P0a"}});
             s.difficultyData = Table("NoRows", {});
         },
         [](SceneHandler& h) { h.LoadStage(1); },
         {"\"Levels/NoRows\"", "stage 1"}},
        {"a difficulty with no pool",
         [&](SceneHandler::Settings& s)
         {
             s.loader = SceneHandler::MULTI_SCENE_DIFFICULTY_SCALE;
             s.multiOverrideList = Multi("Stages4", {{"A"}});
             s.multiDifficultyList = Multi("Pools5", {{"P0a"}, {"P1a"}});
             // Stage 1 lies past the one override stage and uses row 1. Its difficulty 0 has a
             // pool but 2 does not, as the pools are 0 and 1, so the faulty entry comes after a
             // usable one.
             s.difficultyData = Table("Table", {{0}, {0, 2}});
         },
         [](SceneHandler& h) { h.LoadStage(1); },
         {"\"Levels/Pools5\"", "stage 1", "difficulty 2"}},
        {"auto-scale with no pools",
         [&](SceneHandler::Settings& s)
         {
             s.loader = SceneHandler::MULTI_SCENE_DIFFICULTY_AUTOSCALE;
             s.multiOverrideList = Multi("Stages6", {{"A"}});
             s.multiDifficultyList = Multi("NoPools", {});
         },
         [](SceneHandler& h) { h.LoadStage(3); },
         {"\"Levels/NoPools\"", "stage 3"}},
        {"a list the load type needs is not set",
         [](SceneHandler::Settings&) {},
         [](SceneHandler& h) { h.LoadStage(0); },
         {"m_multiOverrideList", "stage 0"}},
        {"a scene the engine does not list",
         [&](SceneHandler::Settings& s) {
             // A can be loaded, so the names have to be checked before the first load starts;
             // otherwise Start and A would be left behind.
             s.multiOverrideList = Multi("Stages7", {{"A", "Nowhere"}});
         },
         [](SceneHandler& h) { h.LoadStage(0); },
         {"\"Nowhere\"", "stage 0"}},
        {"unloading a stage never loaded",
         [&](SceneHandler::Settings& s) {},
         [](SceneHandler& h) { h.UnloadStage(4); },
         {"stage 4"}},
        {"the size of a stage never loaded",
         [&](SceneHandler::Settings& s) {},
         [](SceneHandler& h) { h.GetScenarioSize(5); },
         {"stage 5"}},
        {"the roots of a stage never loaded",
         [&](SceneHandler::Settings& s) {},
         [](SceneHandler& h) { h.GetAllRootsForStage(6); },
         {"stage 6"}},
    };
    for (const Case& c : cases)
    {
        SceneHandler::Settings settings = Base(SceneHandler::MULTI_SCENE);
        c.setUp(settings);
        SceneHandler& handler = Handler(settings);
        const Vec3 next = handler.PositionForNextRoot();
        try
        {
            c.call(handler);
            ADD_FAILURE() << c.what << " was accepted";
        }
        catch (const std::exception& e)
        {
            for (const std::string& part : c.messageParts)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << c.what << ": " << e.what();
        }
        // Frames pass so that a load started before the exception would show up in the checks
        // below.
        world.Step(2);
        EXPECT_TRUE(handler.LoadedSceneNames().empty()) << c.what;
        EXPECT_FALSE(LoadedScenes().contains("Start")) << c.what << ": the start scene was loaded";
        ExpectNear(handler.PositionForNextRoot(), next, c.what);
    }
}

TEST_F(SceneHandlerTest, TheHandlerTakesItsDesignerFieldsFromASceneFile)
{
    // The returned assets are not kept: the scene file names them by path, so they must exist
    // before it is loaded.
    Multi("Stages", {{"A"}});
    Multi("Pools", {{"P0a", "P0b"}, {"P1a", "P1b"}});
    Table("Table", {{0}, {1}});
    assets.Write("Scenes/Handler.scene.json",
                 R"({"name": "Handler", "objects": [{"name": "Stages", "components": [{
        "type": "PXGameplay::SceneHandler",
        "m_loader": "MULTI_SCENE_DIFFICULTY_SCALE",
        "m_sceneStartOffset": [0, 0, 0.5],
        "m_randomSeedFudge": 3,
        "m_loopedLevelbuffer": 40,
        "m_startScene": {"m_name": "Start"},
        "m_inbetweenScene": {"m_name": "Between"},
        "m_finalScene": {"m_name": ""},
        "m_multiOverrideList": {"asset": "Levels/Stages"},
        "m_multiDifficultyList": {"asset": "Levels/Pools"},
        "m_difficultyData": {"asset": "Levels/Table"}}]}]})");
    SceneManager::LoadSceneNow("Handler");
    SceneHandler& handler = *SceneHandler::Instance();
    EXPECT_EQ(handler.LoadingType(), SceneHandler::MULTI_SCENE_DIFFICULTY_SCALE);
    EXPECT_EQ(handler.LoopedLevelBuffer(), 1); // lowered to the override list's length

    Load(handler, 0, true);
    // Past the one override stage, so table row 1 sends it to pool 1.
    Load(handler, 1);
    // ListScenes would cut off A here, as it takes the last name for the final scene.
    EXPECT_EQ(handler.GetLoadedSceneNames(0), (Names{"Start", "A"})); // an empty final scene is skipped
    const Names& stageOne = handler.GetLoadedSceneNames(1);
    ASSERT_EQ(stageOne.size(), 2u);
    EXPECT_TRUE(stageOne[1] == "P1a" || stageOne[1] == "P1b") << stageOne[1];
    ExpectNear(WorldStart(*handler.GetAllRootsForStage(0)[0]), OFFSET, "the first root");
}
} // namespace
