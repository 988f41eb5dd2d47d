/*
 * Loads and unloads scenes from a real asset folder: the fixture writes a scene list and scene
 * files, a Testing::World runs on that folder, and the tests step its frames. LoadSceneNow() takes
 * effect within the call, while LoadScene(), LoadSceneAsync() and UnloadSceneAsync() are requests
 * that world.Step() carries out at a frame's end. Tests read the outcome from the scenes and
 * objects themselves, from the events the fixture collects and from Marker::awakeOrder. The scene
 * delegates and awakeOrder are static and outlive a test, so the fixture clears the list and
 * removes its listeners.
 */
#include "engine/assets/AssetTestKit.h"
#include "engine/assets/FieldTypes.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/ObjectFile.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{
using AssetTestKit::ContainsAll;
using Engine::GameObject;
using Engine::LoadSceneMode;
using Engine::SceneManager;
using FieldTest::Marker;

// A scene of one object (named like the scene unless told) with a Marker.
std::string SceneWithMarker(const std::string& scene, const std::string& objectName = {})
{
    // SceneWithMarker("Game", "Player") gives a scene Game whose one root is Player; without a
    // second name the root is called like the scene. Names are pasted in unescaped, so they must
    // not contain quotes or backslashes.
    return R"({"name": ")" + scene + R"(", "objects": [{"name": ")" +
           (objectName.empty() ? scene : objectName) +
           R"(", "components": [{"type": "FieldTest::Marker"}]}]})";
}

class SceneLoading : public ::testing::Test
{
protected:
    SceneLoading()
    {
        // Scene files name their components as text, so FieldTest::Marker has to be registered
        // before a scene that uses it is built.
        FieldTest::RegisterTestTypes();
        Marker::awakeOrder.clear();
        // Broken and Missing are on the list so that a request for them passes the name check and
        // fails at the file: one is cut off in the middle of an object, the other is not written
        // at all.
        assets.Write("Scenes/scenes.json",
                     R"({"scenes": ["Boot", "Game", "Stage1", "Stage2", "Stage3", "Broken", "Missing"]})");
        // Camera refers to Light and its child Bulb, which come later in the file, so refs can be
        // resolved only after the objects exist. A slash leads to a child object, a colon to a
        // component.
        assets.Write("Scenes/Boot.scene.json", R"({
            "name": "Boot",
            "objects": [
                {"name": "Camera", "components": [{"type": "FieldTest::Marker", "m_target": {"ref": "Light/Bulb"},
                                                   "m_partner": {"ref": "Light:Marker"}}]},
                {"name": "Light", "components": [{"type": "FieldTest::Marker"}], "children": [{"name": "Bulb"}]}
            ]
        })");
        assets.Write("Scenes/Game.scene.json", SceneWithMarker("Game", "Player"));
        for (const char* stage : {"Stage1", "Stage2", "Stage3"})
            assets.Write(std::string("Scenes/") + stage + ".scene.json", SceneWithMarker(stage));
        assets.Write("Scenes/Broken.scene.json", R"({"name": "Broken", "objects": [{"name": )");
        // Added with this as the key, which is how the destructor finds the listeners again. The
        // order of the two kinds of event in one list is what the tests compare.
        SceneManager::sceneLoaded.Add({this, [this](Engine::Scene& scene, LoadSceneMode mode) {
                                           events.push_back(
                                               "loaded " + scene.Name() +
                                               (mode == LoadSceneMode::Single ? " single" : " additive"));
                                       }});
        SceneManager::sceneUnloaded.Add(
            {this, [this](Engine::Scene& scene) { events.push_back("unloaded " + scene.Name()); }});
    }
    ~SceneLoading() override
    {
        // The lambdas write to events through this, so they go while the members still exist; the
        // destructor body runs before members are destroyed.
        SceneManager::sceneLoaded.Remove(Engine::Delegate<void(Engine::Scene&, LoadSceneMode)>::Key(this));
        SceneManager::sceneUnloaded.Remove(Engine::Delegate<void(Engine::Scene&)>::Key(this));
    }

    // The order of declaration matters: world takes its path from assets, so assets must be built
    // first and, in reverse order, destroyed last.
    AssetTestKit::AssetFolder assets;
    Engine::Testing::World world{1.0 / 60.0, {720.0f, 1280.0f}, assets.Path()};
    std::vector<std::string> events;
};

TEST_F(SceneLoading, TheSceneListNamesWhatCanLoad)
{
    EXPECT_TRUE(SceneManager::CanLoad("Boot"));
    EXPECT_TRUE(SceneManager::CanLoad("Stage3"));
    // Names are compared with case, so "boot" is not "Boot".
    EXPECT_FALSE(SceneManager::CanLoad("boot"));
    EXPECT_FALSE(SceneManager::CanLoad("Credits"));
    EXPECT_EQ(SceneManager::FirstSceneName(), "Boot");
    // Seven includes Broken and Missing: the list is taken as written, without a look at the scene
    // files.
    EXPECT_EQ(SceneManager::LoadableScenes().size(), 7u);

    try
    {
        // An unlisted name is refused in the call itself, not at the frame's end, so the error
        // reaches the code that asked.
        SceneManager::LoadScene("Credits");
        FAIL() << "an unlisted scene was accepted";
    }
    catch (const Engine::AssetError& e)
    {
        EXPECT_TRUE(ContainsAll(e.what(), {"\"Credits\"", "Scenes/scenes.json"}));
    }
    EXPECT_THROW(SceneManager::LoadSceneAsync("Credits"), Engine::AssetError);
}

TEST(SceneList, WithoutAListNothingCanLoadAndThereIsNoFirstScene)
{
    // No fixture here, because its constructor would write a scene list and this folder has to
    // start without one.
    AssetTestKit::AssetFolder assets;
    Engine::Testing::World world{1.0 / 60.0, {720.0f, 1280.0f}, assets.Path()};
    EXPECT_FALSE(SceneManager::CanLoad("Boot"));
    // A missing list just means that nothing can load, but asking for the first scene has no
    // answer to give and throws.
    EXPECT_THROW(SceneManager::FirstSceneName(), Engine::AssetError);
    assets.Write("Scenes/scenes.json", R"({"scenes": ["../Escape"]})");
    // The world has already looked for the list and found none, so it is restarted before the new
    // one is tried. A name that leads out of the Scenes folder then spoils the whole list: even
    // asking about Boot throws.
    world.Restart();
    EXPECT_THROW(SceneManager::CanLoad("Boot"), Engine::AssetError);
}

TEST_F(SceneLoading, ASceneFileBuildsItsObjectsWithRefsStartingAtARoot)
{
    Engine::Scene& scene = SceneManager::LoadSceneNow("Boot");
    EXPECT_EQ(&SceneManager::GetActiveScene(), &scene);
    EXPECT_EQ(scene.Name(), "Boot");
    // The build index is the place in scenes.json, where Boot comes first.
    EXPECT_EQ(scene.BuildIndex(), 0);
    const std::vector<GameObject*> roots = scene.GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    const Marker& camera = *roots[0]->GetComponent<Marker>();
    EXPECT_EQ(camera.m_target.Get(), &roots[1]->Transform().GetChild(0).GameObject());
    EXPECT_EQ(camera.m_partner.Get(), roots[1]->GetComponent<Marker>());
    // Bulb is missing from the order because it has no Marker.
    EXPECT_EQ(Marker::awakeOrder, (std::vector<std::string>{"Camera", "Light"}));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded Boot single"}));

    const nlohmann::json written = Engine::ObjectFile::WriteScene(scene);
    EXPECT_EQ(written["name"], "Boot");
    const nlohmann::json& fields = written["objects"][0]["components"][0];
    EXPECT_EQ(fields["m_target"], nlohmann::json({{"ref", "Light/Bulb"}}));
    // The file's short "Light:Marker" is written back with the full type name, so a written scene
    // need not match its source text.
    EXPECT_EQ(fields["m_partner"], nlohmann::json({{"ref", "Light:FieldTest::Marker"}}));
}

TEST_F(SceneLoading, ASingleLoadReplacesTheScenesAtTheFrameEndButNotThePersistentOnes)
{
    SceneManager::LoadSceneNow("Boot");
    // A Ref turns false once its object is destroyed, so it can be tested after the scene is gone,
    // where a plain pointer would dangle.
    const Engine::Ref<GameObject> camera = SceneManager::GetActiveScene().GetRootGameObjects()[0];
    GameObject& keeper = GameObject::Create("Keeper");
    const Engine::Ref<Marker> keeperMarker = &keeper.AddComponent<Marker>();
    // Keeper is created while Boot is active and would go with it; this call is what takes it out
    // of the single load's reach.
    Engine::Object::DontDestroyOnLoad(&keeper);
    // Half a second of frames, so that the zero expected from TimeSinceLevelLoad() after the load
    // shows a restart of that clock.
    world.Step(30);
    events.clear();

    SceneManager::LoadScene("Game");
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Boot"); // not before the frame ends
    world.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Game");
    // The persistent object lives on without being counted as a scene of its own.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_FALSE(camera);
    ASSERT_TRUE(keeperMarker);
    EXPECT_TRUE(keeperMarker->IsActiveAndEnabled());
    EXPECT_EQ(Engine::Object::FindObjectsOfType<Marker>().size(), 2u); // the player's and the keeper's
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded Boot", "loaded Game single"}));
    EXPECT_DOUBLE_EQ(Engine::Time::TimeSinceLevelLoad(), 0.0);
    world.Step(6);
    // Six frames of 1/60 s make 0.1 s.
    EXPECT_NEAR(Engine::Time::TimeSinceLevelLoad(), 0.1, 1e-6);
}

TEST_F(SceneLoading, AdditiveLoadsFinishInRequestOrderAndLeaveTheActiveScene)
{
    SceneManager::LoadSceneNow("Game");
    // Loading Game has already woken its Player, which would otherwise stand first in the order
    // checked below.
    Marker::awakeOrder.clear();
    events.clear();
    std::vector<std::string> completed;
    std::vector<std::shared_ptr<Engine::AsyncOperation>> operations;
    // The stages are requested in neither alphabetical nor list order, so the expected order can
    // come only from the requests.
    for (const char* stage : {"Stage2", "Stage1", "Stage3"})
    {
        operations.push_back(SceneManager::LoadSceneAsync(stage, LoadSceneMode::Additive));
        operations.back()->completed.Add(
            {this, [&completed, stage](Engine::AsyncOperation& op)
             { completed.push_back(std::string(stage) + (op.Succeeded() ? " ok" : " failed")); }});
    }
    SceneManager::LoadScene("Stage1", LoadSceneMode::Additive); // a plain request keeps its place too
    for (const auto& op : operations)
    {
        EXPECT_FALSE(op->IsDone());
        EXPECT_EQ(op->Progress(), 0.0f);
    }
    EXPECT_TRUE(Marker::awakeOrder.empty()); // nothing is created before the load finishes

    // Within the frame's load budget these small scenes take a frame end or two.
    for (int frame = 0; frame < 10 && SceneManager::IsLoading(); ++frame)
        world.Step();
    for (const auto& op : operations)
    {
        EXPECT_TRUE(op->IsDone());
        EXPECT_EQ(op->Progress(), 1.0f);
    }
    EXPECT_EQ(Marker::awakeOrder, (std::vector<std::string>{"Stage2", "Stage1", "Stage3", "Stage1"}));
    // Three entries for four loads: the plain LoadScene() gives back no operation to listen to.
    EXPECT_EQ(completed, (std::vector<std::string>{"Stage2 ok", "Stage1 ok", "Stage3 ok"}));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded Stage2 additive", "loaded Stage1 additive",
                                                "loaded Stage3 additive", "loaded Stage1 additive"}));
    // Game plus four loads; Stage1 was requested twice and is there twice, since an additive load
    // does not reuse a loaded scene.
    EXPECT_EQ(SceneManager::SceneCount(), 5);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Game");
    EXPECT_EQ(SceneManager::GetSceneAt(1).Name(), "Stage2");
}

TEST_F(SceneLoading, UnloadingRemovesAScenesObjectsAtTheFrameEnd)
{
    SceneManager::LoadSceneNow("Game");
    SceneManager::LoadSceneNow("Stage1", LoadSceneMode::Additive);
    // Taking the last Marker assumes that the newest scene's objects come last; the assertion
    // below stops the test if that does not hold.
    const Engine::Ref<Marker> stageMarker = Engine::Object::FindObjectsOfType<Marker>().back();
    ASSERT_EQ(stageMarker->GameObject().Name(), "Stage1");
    events.clear();

    // Unloading a name that is not loaded gives null, where loading an unlisted one throws, so
    // callers have to check the pointer.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Nowhere"), nullptr);
    const auto unload = SceneManager::UnloadSceneAsync("Stage1");
    ASSERT_NE(unload, nullptr);
    EXPECT_TRUE(stageMarker);
    world.Step();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_TRUE(unload->Succeeded());
    EXPECT_FALSE(stageMarker);
    EXPECT_EQ(SceneManager::GetSceneByName("Stage1"), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded Stage1"}));

    // The last loaded scene stays.
    AssetTestKit::LogRecorder log;
    // The request is accepted and completes, but Succeeded() is false and a warning is logged.
    // IsDone() alone therefore does not mean that the scene went away.
    const auto last = SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene());
    world.Step();
    EXPECT_TRUE(last->IsDone());
    EXPECT_FALSE(last->Succeeded());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Game");
    EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST_F(SceneLoading, ABrokenOrMissingSceneFileIsNamedAndChangesNothing)
{
    SceneManager::LoadSceneNow("Game");
    const Engine::Ref<GameObject> player = SceneManager::GetActiveScene().GetRootGameObjects()[0];
    struct Case
    {
        const char* scene;
        const char* file;
    };
    // The file has to be read and checked before the current scene is touched. Were Game unloaded
    // first, the player would be gone by the time the error is thrown.
    for (const Case c :
         {Case{"Broken", "Scenes/Broken.scene.json"}, Case{"Missing", "Scenes/Missing.scene.json"}})
    {
        try
        {
            SceneManager::LoadSceneNow(c.scene);
            ADD_FAILURE() << c.scene << " loaded";
        }
        catch (const Engine::AssetError& e)
        {
            EXPECT_TRUE(ContainsAll(e.what(), {c.file})) << e.what();
        }
        EXPECT_TRUE(player) << c.scene;
    }

    // Requested for the frame end, the failure stops the app as a broken boot asset does: the
    // executable reports the one line of Application::Failure(); nothing is logged twice.
    AssetTestKit::LogRecorder log;
    // The call returns normally although the file is broken, because the file's failure surfaces
    // during the step, with no caller left to catch it.
    const auto operation = SceneManager::LoadSceneAsync("Broken");
    world.Step();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Succeeded());
    EXPECT_TRUE(log.Errors().empty());
    ASSERT_TRUE(Engine::Application::Failure().has_value());
    EXPECT_TRUE(ContainsAll(*Engine::Application::Failure(),
                            {"Scenes/Broken.scene.json", "\"Broken\"", "not loaded"}));
    EXPECT_FALSE(Engine::Application::IsRunning());
    // Even with the app stopped, the old scene and its objects remain in place.
    EXPECT_TRUE(player);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Game");
}
} // namespace

namespace
{
TEST_F(SceneLoading, ASceneLoadedNowIsLaidOutWithItsLoadAndItsFirstFrameOnlyDrawsIt)
{
    // Replaces the fixture's list before a scene is requested, leaving Title as the one name that
    // can load.
    assets.Write("Scenes/scenes.json", R"({"scenes": ["Title"]})");
    assets.Write("Scenes/Title.scene.json", R"({"name": "Title", "objects": [
        {"name": "Canvas", "rectTransform": {}, "components": [{"type": "Engine::Canvas"}], "children": [
            {"name": "Label", "rectTransform": {"sizeDelta": [400, 100]},
             "components": [{"type": "Engine::Text", "m_text": "PLAY", "m_fontSize": 40}]}]}]})");
    SceneManager::LoadSceneNow("Title");
    Engine::UISystem& ui = Engine::UISystem::Instance();
    // Checked before the first Step(), so the canvas mesh can come only from the load itself.
    ASSERT_EQ(ui.CanvasMeshes().size(), 1u);
    EXPECT_GT(ui.CanvasMeshes()[0]->vertices.size(), 0u) << "the label's quads are built with the load";
    // Taken after the load, so its own building does not count; an equal number after the step
    // means that the frame reused those meshes.
    const uint64_t rebuilds = ui.MeshRebuildCount();
    world.Step();
    EXPECT_EQ(ui.MeshRebuildCount(), rebuilds) << "the first frame lays out and builds nothing again";
}
} // namespace
