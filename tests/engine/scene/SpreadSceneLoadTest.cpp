#include "engine/assets/AssetTestKit.h"

#include "engine/assets/AssetError.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistration.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace SpreadLoadTest
{
using Engine::LoadSceneMode;
using Engine::SceneManager;

// Writes its hooks, with its object's name, to one log shared by every probe.
class LoadProbe : public Engine::Behaviour
{
    ENGINE_TYPE(SpreadLoadTest::LoadProbe, Engine::Behaviour)

public:
    static inline std::vector<std::string> log;
    // What the probe saw of the loaded scenes when it woke.
    static inline std::vector<std::string> seenAtAwake;

protected:
    void Awake() override
    {
        log.push_back("Awake " + GameObject().Name());
        seenAtAwake.push_back(GameObject().Name() + " sees " + std::to_string(SceneManager::SceneCount()));
    }
    void OnEnable() override { log.push_back("OnEnable " + GameObject().Name()); }
    void Start() override { log.push_back("Start " + GameObject().Name()); }
};
} // namespace SpreadLoadTest

namespace
{
using Engine::LoadSceneMode;
using Engine::SceneManager;
using SpreadLoadTest::LoadProbe;

// A scene of `roots` roots named `prefix`0, 1, ..., each with two children, every object carrying a probe.
std::string ProbeScene(const std::string& name, const std::string& prefix, int roots)
{
    const std::string probe = R"("components": [{"type": "SpreadLoadTest::LoadProbe"}])";
    std::string objects;
    for (int i = 0; i < roots; ++i)
    {
        const std::string root = prefix + std::to_string(i);
        objects += std::string(i ? "," : "") + R"({"name": ")" + root + R"(", )" + probe +
                   R"(, "children": [{"name": ")" + root + R"(a", )" + probe + R"(}, {"name": ")" + root +
                   R"(b", )" + probe + "}]}";
    }
    return R"({"name": ")" + name + R"(", "objects": [)" + objects + "]}";
}

class SpreadSceneLoad : public ::testing::Test
{
protected:
    SpreadSceneLoad()
    {
        Engine::RegisterType<LoadProbe>();
        LoadProbe::log.clear();
        LoadProbe::seenAtAwake.clear();
        assets.Write("Scenes/scenes.json",
                     R"({"scenes": ["Menu", "Big", "StageA", "StageB", "BrokenLate", "Copy", "Huge"]})");
        assets.Write("Scenes/Menu.scene.json", ProbeScene("Menu", "Menu", 1));
        assets.Write("Scenes/Big.scene.json", ProbeScene("Big", "Big", 4));
        assets.Write("Scenes/Copy.scene.json", ProbeScene("Copy", "Big", 4));
        assets.Write("Scenes/StageA.scene.json", ProbeScene("StageA", "A", 2));
        assets.Write("Scenes/StageB.scene.json", ProbeScene("StageB", "B", 2));
        // Sound up to its last object, whose component type does not exist.
        assets.Write("Scenes/BrokenLate.scene.json",
                     R"({"name": "BrokenLate", "objects": [{"name": "Fine", "children": [{"name": "Fine2"}]},
                        {"name": "Last", "components": [{"type": "SpreadLoadTest::NoSuchType"}]}]})");
        SceneManager::LoadSceneNow("Menu");
        world.Step(2);
        LoadProbe::log.clear();
        LoadProbe::seenAtAwake.clear();
        // One step a frame: the most a load can spread.
        SceneManager::SetAsyncLoadBudget(0.0);
    }

    // Steps frames until the operation is done; the frames it took.
    int StepUntilDone(const Engine::AsyncOperation& operation, int maxFrames = 200)
    {
        int frames = 0;
        while (!operation.IsDone() && frames < maxFrames)
        {
            world.Step();
            ++frames;
        }
        EXPECT_TRUE(operation.IsDone()) << "not done after " << maxFrames << " frames";
        return frames;
    }

    AssetTestKit::AssetFolder assets;
    Engine::Testing::World world{1.0 / 60.0, {720.0f, 1280.0f}, assets.Path()};
};

TEST_F(SpreadSceneLoad, ASpreadLoadWakesTheSceneInTheOrderOfAWholeLoadOnceEveryObjectIsBuilt)
{
    // The order a whole load gives: every Awake and OnEnable at once, parents first, Start a frame later.
    SceneManager::LoadSceneNow("Copy", LoadSceneMode::Additive);
    world.Step();
    const std::vector<std::string> wholeLoad = LoadProbe::log;
    LoadProbe::log.clear();

    std::vector<std::string> events;
    SceneManager::sceneLoaded.Add(
        {this, [&](Engine::Scene& scene, LoadSceneMode) { events.push_back("loaded " + scene.Name()); }});
    const auto operation = SceneManager::LoadSceneAsync("Big", LoadSceneMode::Additive);
    operation->completed.Add({this, [&](Engine::AsyncOperation&) { events.push_back("completed"); }});
    float progress = 0.0f;
    int frames = 0;
    while (!operation->IsDone() && frames < 200)
    {
        // Until it is done the scene is not listed and nothing of it wakes or can be found.
        EXPECT_EQ(SceneManager::GetSceneByName("Big"), nullptr);
        EXPECT_TRUE(LoadProbe::log.empty());
        EXPECT_TRUE(SceneManager::IsLoading());
        EXPECT_GE(operation->Progress(), progress);
        EXPECT_LT(operation->Progress(), 1.0f);
        progress = operation->Progress();
        world.Step();
        ++frames;
    }
    // The file, its parse, 12 objects, 12 probes' fields, the systems and the placing: one step each.
    EXPECT_EQ(frames, 28);
    EXPECT_GT(progress, 0.85f);
    EXPECT_EQ(operation->Progress(), 1.0f);
    EXPECT_TRUE(operation->Succeeded());
    EXPECT_FALSE(SceneManager::IsLoading());
    EXPECT_EQ(events, (std::vector<std::string>{"loaded Big", "completed"}));
    ASSERT_NE(SceneManager::GetSceneByName("Big"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");

    const size_t woken = LoadProbe::log.size();
    EXPECT_EQ(woken, 24u) << "every Awake and OnEnable at the load's last step";
    world.Step();
    EXPECT_EQ(LoadProbe::log, wholeLoad);
    SceneManager::sceneLoaded.Remove(Engine::Delegate<void(Engine::Scene&, LoadSceneMode)>::Key(this));
}

TEST_F(SpreadSceneLoad, LoadsAndUnloadsFinishInRequestOrderWhileTheOldStageStays)
{
    // A stage of two scenes loaded after the menu, then the menu unloaded: the menu stays through
    // both loads, so no frame goes without a stage.
    Engine::Scene* menu = SceneManager::GetSceneByName("Menu");
    std::vector<std::string> completed;
    std::vector<std::shared_ptr<Engine::AsyncOperation>> operations;
    auto track = [&](std::shared_ptr<Engine::AsyncOperation> op, std::string what)
    {
        ASSERT_NE(op, nullptr);
        op->completed.Add({this, [&completed, what](Engine::AsyncOperation& done)
                           { completed.push_back(what + (done.Succeeded() ? " ok" : " failed")); }});
        operations.push_back(std::move(op));
    };
    track(SceneManager::LoadSceneAsync("StageA", LoadSceneMode::Additive), "A");
    track(SceneManager::LoadSceneAsync("StageB", LoadSceneMode::Additive), "B");
    track(SceneManager::UnloadSceneAsync(*menu), "unload Menu");

    for (int frame = 0; !operations[1]->IsDone() && frame < 200; ++frame)
    {
        EXPECT_NE(SceneManager::GetSceneByName("Menu"), nullptr);
        world.Step();
    }
    StepUntilDone(*operations.back());
    EXPECT_EQ(completed, (std::vector<std::string>{"A ok", "B ok", "unload Menu ok"}));
    EXPECT_EQ(SceneManager::GetSceneByName("Menu"), nullptr);
    ASSERT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(SceneManager::GetSceneAt(0).Name(), "StageA");
    EXPECT_EQ(SceneManager::GetSceneAt(1).Name(), "StageB");
    // Stage A woke before any of stage B's objects, as two whole loads in a row would have it.
    EXPECT_EQ(LoadProbe::seenAtAwake.front(), "A0 sees 2");
    EXPECT_EQ(LoadProbe::seenAtAwake.back(), "B1b sees 3");
}

TEST_F(SpreadSceneLoad, ASingleLoadKeepsTheOldScenesUntilItsLastStep)
{
    const Engine::Ref<Engine::GameObject> menuRoot = SceneManager::GetActiveScene().GetRootGameObjects()[0];
    const auto operation = SceneManager::LoadSceneAsync("StageA");
    world.Step(5);
    EXPECT_TRUE(menuRoot) << "the menu is there while the stage builds";
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
    StepUntilDone(*operation);
    EXPECT_FALSE(menuRoot);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "StageA");
    EXPECT_DOUBLE_EQ(Engine::Time::TimeSinceLevelLoad(), 0.0);
}

TEST_F(SpreadSceneLoad, AFaultMetMidwayStopsTheRunAndPlacesNothing)
{
    AssetTestKit::LogRecorder log;
    const auto broken = SceneManager::LoadSceneAsync("BrokenLate", LoadSceneMode::Additive);
    const auto after = SceneManager::LoadSceneAsync("StageA", LoadSceneMode::Additive);
    world.Step(4); // the file, its parse and the objects before the broken one
    EXPECT_FALSE(broken->IsDone());
    EXPECT_TRUE(Engine::Application::IsRunning());
    world.Step();
    EXPECT_TRUE(broken->IsDone());
    EXPECT_FALSE(broken->Succeeded());
    EXPECT_EQ(SceneManager::GetSceneByName("BrokenLate"), nullptr);
    EXPECT_EQ(Engine::Object::FindObjectsOfType<Engine::GameObject>().size(), 3u) << "only the menu's";
    ASSERT_TRUE(Engine::Application::Failure().has_value());
    EXPECT_TRUE(AssetTestKit::ContainsAll(*Engine::Application::Failure(),
                                          {"Scenes/BrokenLate.scene.json", "\"Last\"",
                                           "SpreadLoadTest::NoSuchType", "\"BrokenLate\" is not loaded"}));
    EXPECT_FALSE(after->IsDone()) << "the run stopped before the next load went on";
}

TEST_F(SpreadSceneLoad, TheBudgetDecidesHowFarAFrameGoes)
{
    // Unbounded, the load is whole at the first frame end, as a plain LoadScene.
    SceneManager::SetAsyncLoadBudget(std::numeric_limits<double>::infinity());
    const auto whole = SceneManager::LoadSceneAsync("Big", LoadSceneMode::Additive);
    world.Step();
    EXPECT_TRUE(whole->IsDone());

    for (double refused : {-0.001, std::nan("")})
        EXPECT_THROW(SceneManager::SetAsyncLoadBudget(refused), Engine::ArgumentError) << refused;
    EXPECT_EQ(SceneManager::AsyncLoadBudget(), std::numeric_limits<double>::infinity());

    // On the test's manual clock the budget is counted in steps, so a load takes the same frames on
    // any machine: a budget of three steps goes three times as far a frame as one of none.
    SceneManager::SetAsyncLoadBudget(0.0);
    const int oneStepFrames = StepUntilDone(*SceneManager::LoadSceneAsync("StageA", LoadSceneMode::Additive));
    SceneManager::SetAsyncLoadBudget(3.0 / SceneManager::MANUAL_CLOCK_STEPS_PER_SECOND);
    const int threeStepFrames = StepUntilDone(*SceneManager::LoadSceneAsync("StageB", LoadSceneMode::Additive));
    EXPECT_GT(oneStepFrames, 3);
    // Reading a file this small, and parsing it, count less than a step more each, so the first frame
    // takes them and one step more; after them the steps go three a frame.
    EXPECT_EQ(threeStepFrames, 1 + (oneStepFrames - 3 + 2) / 3);
}

TEST_F(SpreadSceneLoad, AFilesParseSpreadsOverFramesAsItsObjectsDo)
{
    // Some 40 KB of text: its parse alone is more than a frame's budget of steps.
    assets.Write("Scenes/Huge.scene.json", ProbeScene("Huge", "Huge", 200));
    auto loadWithBudget = [&](double steps, std::vector<std::string>& names)
    {
        SceneManager::SetAsyncLoadBudget(steps / SceneManager::MANUAL_CLOCK_STEPS_PER_SECOND);
        const int frames =
            StepUntilDone(*SceneManager::LoadSceneAsync("Huge", LoadSceneMode::Additive), 2000);
        Engine::Scene* scene = SceneManager::GetSceneByName("Huge");
        EXPECT_NE(scene, nullptr);
        if (!scene)
            return frames;
        for (Engine::GameObject* root : scene->GetRootGameObjects())
            root->VisitTree(true,
                            [&](const Engine::GameObject& object)
                            {
                                names.push_back(object.Name());
                                return true;
                            });
        SceneManager::UnloadSceneAsync(*scene);
        world.Step();
        return frames;
    };
    std::vector<std::string> wholeNames, spreadNames, stepNames;
    EXPECT_EQ(loadWithBudget(std::numeric_limits<double>::infinity(), wholeNames), 1);
    const int spreadFrames = loadWithBudget(100.0, spreadNames);
    // Its document is freed as load work, a few values a step, over the frames after the load.
    EXPECT_TRUE(SceneManager::HasLoadWork());
    for (int frame = 0; SceneManager::HasLoadWork() && frame < 100; ++frame)
        world.Step();
    EXPECT_FALSE(SceneManager::HasLoadWork());
    const int stepFrames = loadWithBudget(0.0, stepNames);
    ASSERT_EQ(wholeNames.size(), 600u);
    EXPECT_EQ(spreadNames, wholeNames);
    EXPECT_EQ(stepNames, wholeNames);
    // One step a frame: the read, the parse in several steps, 600 objects and their probes' fields, the
    // systems and the placing.
    EXPECT_GT(stepFrames, 1 + 2 + 1200 + 2);
    // 100 steps a frame: the read and the parse (some 45 steps of text) share the first, the objects and
    // their fields take a dozen more.
    EXPECT_GT(spreadFrames, 1200 / 100);
    EXPECT_LT(spreadFrames, stepFrames);
}
} // namespace
