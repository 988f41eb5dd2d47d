/*
 * Runs the app's start-up on small scenes written to a temporary asset folder and checks which
 * services exist, in what order objects are switched on, and how pause, quit, memory warnings and
 * failures are passed along. A test first writes its scenes, then calls Start, which builds the
 * world and loads the first scene; start-up has finished by the time that call returns. World
 * steps then drive the frames, and Restart stands for a new app run over the same stored data.
 * Probe objects report into a static list that is shared by all runs within one test.
 */
#include "core/startup/StartupAssets.h"

#include "core/AppDelegateLoudspeaker.h"
#include "core/Bootstrap.h"
#include "core/CoreEvents.h"
#include "core/DeviceSettingsManager.h"
#include "core/PXInputController.h"
#include "core/Umbrella.h"
#include "core/UseStatsManager.h"
#include "core/debugging/Debugger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"
#include "engine/input/InputSimulator.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"
#include "framework/FrameworkTypes.h"
#include "haptics/HapticsManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace StartupTest
{
// Notes, when its object is switched on, which services it finds.
class StartupProbe : public Engine::Behaviour
{
    ENGINE_TYPE(StartupTest::StartupProbe, Engine::Behaviour)

public:
    // What one probe found at the moment it woke. The flags are copies, so services that appear
    // later do not alter them.
    struct Seen
    {
        std::string name;
        bool core;
        bool audio;
        bool haptics;
        bool rating;
    };
    // Static, because the probes are created by scene loading and the test holds no pointer to
    // them. It outlives a world restart, so entries from several runs add up until the fixture's
    // constructor clears the list.
    static inline std::vector<Seen> s_seen;

protected:
    // Wakes only when the bootstrap switches the object on, so an object that stays off leaves no
    // entry. The order of the entries is the order of switching on.
    void Awake() override
    {
        s_seen.push_back({GameObject().Name(), PXCore::Umbrella::Core() != nullptr,
                          PXCore::Umbrella::Audio() != nullptr, PXCore::Umbrella::Haptics() != nullptr,
                          PXCore::Umbrella::Rating() != nullptr});
    }
};
} // namespace StartupTest

namespace
{
using StartupTest::BootstrapObject;
using StartupTest::ProbeObject;
using StartupTest::StartupProbe;

struct Message
{
    std::string text;
    Engine::LogType type;
};

// Holds the assets, the world and the collected log lines for one test. The world is not built
// until Start, so a test can write its files first.
struct BootstrapFixture : ::testing::Test
{
    BootstrapFixture()
    {
        // The types have to be registered before a scene that uses them is loaded, which is why
        // this is done here and not in Start.
        PXCore::RegisterFrameworkTypes();
        Engine::RegisterType<StartupProbe>();
        StartupProbe::s_seen.clear();
        Engine::Log::SetConsoleEnabled(false);
        // The listener captures this object, so the token must be kept to take it off again in the
        // destructor.
        m_token = Engine::Log::AddListener(
            [this](const std::string& message, const std::string&, Engine::LogType type) {
                messages.push_back({message, type});
            });
    }
    ~BootstrapFixture() override
    {
        // Runs before the members are destroyed, so lines logged while the world is torn down no
        // longer reach the message list.
        Engine::Log::RemoveListener(m_token);
        Engine::Log::SetConsoleEnabled(true);
    }

    // Starts the app on the first scene of the assets.
    Engine::Testing::World& Start()
    {
        // Replaces any earlier world. The step is a sixtieth of a second, and the asset folder
        // must already hold the scenes.
        world = std::make_unique<Engine::Testing::World>(1.0 / 60.0, Engine::Vec2{720.0f, 1280.0f},
                                                         assets.Folder());
        // Loads within the call, without waiting for a step, so tests can check the result of
        // start-up right after Start.
        Engine::SceneManager::LoadSceneNow(Engine::SceneManager::FirstSceneName());
        return *world;
    }

    // Matches a part of the text in a line of any log type, so a hit says nothing about its
    // severity.
    bool Logged(const std::string& text) const
    {
        for (const Message& m : messages)
            if (m.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    template <class T> static size_t CountOf() { return Engine::Object::FindObjectsOfType<T>().size(); }

    // Declared before the world and therefore destroyed after it, so the folder is still there
    // while the world shuts down.
    StartupTest::StartupAssets assets;
    std::vector<Message> messages;
    std::unique_ptr<Engine::Testing::World> world;

private:
    int m_token = 0;
};

// Returns an empty string when the file cannot be opened, so a search for an expected line then
// fails instead of throwing.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST_F(BootstrapFixture, StartUpBringsUpEveryServiceThenSwitchesOnTheListedObjectsInOrder)
{
    // The list names the objects in the opposite order to the scene, so the order seen below can
    // only come from the list.
    assets.AddScene("Boot",
                    {BootstrapObject({"Second", "First"}), ProbeObject("First"), ProbeObject("Second")});
    Start();

    // No step has been run yet: start-up is complete from the scene load alone.
    ASSERT_TRUE(PXCore::Bootstrap::Instance());
    // The listed objects woke in list order, each after every core service existed.
    ASSERT_EQ(StartupProbe::s_seen.size(), 2u);
    EXPECT_EQ(StartupProbe::s_seen[0].name, "Second");
    EXPECT_EQ(StartupProbe::s_seen[1].name, "First");
    for (const StartupProbe::Seen& seen : StartupProbe::s_seen)
    {
        EXPECT_TRUE(seen.core) << seen.name;
        EXPECT_TRUE(seen.rating) << seen.name;
        EXPECT_TRUE(seen.audio) << seen.name;
        EXPECT_TRUE(seen.haptics) << seen.name;
    }

    // The facade holds every access object; the debugger is up.
    EXPECT_NE(PXCore::Umbrella::GDPR(), nullptr);
    EXPECT_NE(PXCore::Umbrella::Ads(), nullptr);
    EXPECT_NE(PXCore::Umbrella::CrossPromotion(), nullptr);
    // An exact count, so adding or removing an entry in the debugger's table means changing this
    // number as well.
    EXPECT_EQ(Debugger::GetSystems().size(), 92u);
    EXPECT_TRUE(Debugger::IsFileOpen());
    EXPECT_EQ(PXCore::Umbrella::Core()->DeviceGetLanguageCode(), "en");
    EXPECT_EQ(PXCore::Umbrella::Core()->DeviceGetRegion(), "US");
    ASSERT_NE(PXCore::Umbrella::Core()->GetUseStats(), nullptr);
    // The first run over fresh data counts itself, so the number is already 1 and not 0.
    EXPECT_EQ(PXCore::Umbrella::Core()->GetUseStats()->GetNumberOfBoots(), 1);
    EXPECT_TRUE(PXCore::Umbrella::Haptics()->GetHapticsManager());

    // The service objects survive scene loads; device settings sit next to the bootstrap.
    Engine::Scene* persistent = &Engine::SceneManager::PersistentScene();
    const auto relay = Engine::Object::FindObjectOfType<PXCore::AppDelegateLoudspeaker>();
    const auto device = Engine::Object::FindObjectOfType<PXCore::DeviceSettings::DeviceSettingsManager>();
    const auto input = Engine::Object::FindObjectOfType<PXCore::Input::PXInputController>();
    const auto haptics = Engine::Object::FindObjectOfType<PXHaptics::Haptics::HapticsManager>();
    // Stops the test here if one is missing, since the checks below use all of them directly.
    ASSERT_TRUE(relay && device && input && haptics);
    EXPECT_EQ(PXCore::Umbrella::Haptics()->GetHapticsManager(), haptics.Get()) << "the facade's manager";
    EXPECT_EQ(haptics->GameObject().Name(), "Haptics");
    // Compares parents, so the haptics object must be a sibling of the bootstrap and not its
    // child.
    EXPECT_EQ(haptics->Transform().Parent(), PXCore::Bootstrap::Instance()->Transform().Parent());
    EXPECT_EQ(relay->GameObject().Name(), "AppDelegateLoudspeaker");
    EXPECT_TRUE(relay->IsReadyForMessages());
    EXPECT_EQ(device->GameObject().Name(), "DeviceSettingsManager");
    EXPECT_EQ(input->GameObject().Name(), "PXInputController");
    EXPECT_EQ(input->MaxFingerCount(), 2);
    // Being in the persistent scene is what lets these objects, the bootstrap included, outlast
    // the loading of another scene.
    for (Engine::GameObject* object : {&relay->GameObject(), &device->GameObject(), &input->GameObject(),
                                       &haptics->GameObject(), &PXCore::Bootstrap::Instance()->GameObject()})
        EXPECT_EQ(object->GetScene(), persistent) << object->Name();
    EXPECT_EQ(device->Transform().Parent(), PXCore::Bootstrap::Instance()->Transform().Parent());
}

TEST_F(BootstrapFixture, WithoutAnInputInterfaceThereIsNoInputControllerAndPointerQueriesSayNo)
{
    // The false argument leaves out the input interface, and the empty list means that no objects
    // are switched on.
    assets.AddScene("Boot", {BootstrapObject({}, false)});
    Engine::Testing::World& w = Start();
    EXPECT_EQ(CountOf<PXCore::Input::PXInputController>(), 0u);

    Engine::InputSimulator finger;
    // Gives the engine a finger to report, so the answers below are no because the controller is
    // absent, not because nothing was touched.
    finger.Hold(2, 6, 0, {100.0f, 100.0f});
    Engine::Application::SetInputSimulator(&finger);
    w.Step(2);
    EXPECT_FALSE(PXCore::Umbrella::Core()->GetMouseButtonDown(0));
    EXPECT_FALSE(PXCore::Umbrella::Core()->GetMouseButton(0));
    // The simulator is a local variable while the world belongs to the fixture and lives longer,
    // so the engine must let go of it here.
    Engine::Application::SetInputSimulator(nullptr);
}

TEST_F(BootstrapFixture, ASecondBootstrapRemovesItselfAndCreatesNothing)
{
    assets.AddScene("Boot", {BootstrapObject({"First"}), ProbeObject("First")});
    assets.AddScene("Level", {BootstrapObject({"Late"}), ProbeObject("Late")});
    Engine::Testing::World& w = Start();
    // The instance and the facade object are both noted before the second scene arrives, to prove
    // later that they are the same ones and not equal replacements.
    const Engine::Ref<PXCore::Bootstrap> first = PXCore::Bootstrap::Instance();
    PXCore::CoreAccess* core = PXCore::Umbrella::Core();

    // Additive loading keeps the first scene open, so both bootstraps really meet.
    Engine::SceneManager::LoadScene("Level", Engine::LoadSceneMode::Additive);
    // Unlike LoadSceneNow, this load is only requested. The steps give it time to happen and let
    // the second bootstrap remove itself.
    w.Step(2);

    EXPECT_EQ(PXCore::Bootstrap::Instance(), first);
    EXPECT_EQ(CountOf<PXCore::Bootstrap>(), 1u);
    EXPECT_EQ(CountOf<PXCore::AppDelegateLoudspeaker>(), 1u);
    EXPECT_EQ(CountOf<PXCore::DeviceSettings::DeviceSettingsManager>(), 1u);
    EXPECT_EQ(CountOf<PXCore::Input::PXInputController>(), 1u);
    // The same address shows that the second bootstrap did not rebuild the facade.
    EXPECT_EQ(PXCore::Umbrella::Core(), core);
    ASSERT_EQ(StartupProbe::s_seen.size(), 1u); // the second bootstrap's list stays off
    EXPECT_EQ(StartupProbe::s_seen[0].name, "First");
}

TEST_F(BootstrapFixture, AnEmptyEntryStopsTheSwitchingOnThere)
{
    assets.AddScene(
        "Boot", {BootstrapObject({"First", nullptr, "Second"}), ProbeObject("First"), ProbeObject("Second")});
    Start();
    // The list is cut off at the gap rather than closed over it: "Second" stays off although its
    // own entry is sound.
    ASSERT_EQ(StartupProbe::s_seen.size(), 1u);
    EXPECT_EQ(StartupProbe::s_seen[0].name, "First");
    // Entries are counted from 0, so the gap between the two names is entry 1.
    EXPECT_TRUE(Logged("entry 1 of the scene execution order is empty"));
}

TEST_F(BootstrapFixture, StoragePermissionIsAskedForOncePerInstallAndOnlyWhereItIsMissing)
{
    using PXCore::DeviceSettings::DeviceSettingsManager;
    assets.AddScene("Boot", {BootstrapObject({})});

    // A desktop grants it: nothing is asked or stored.
    Engine::Testing::World& w = Start();
    // The question belongs to the first frame and not to the load, so without a step the check
    // below would prove nothing.
    w.Step();
    EXPECT_FALSE(Engine::Prefs::HasKey(PXCore::Bootstrap::PERMISSIONS_ASKED));

    // A phone without it: asked at the first frame, remembered across runs.
    for (int run = 0; run < 2; ++run)
    {
        // Stored preferences carry over to the new run, while the device settings object is
        // created anew and has to be found again.
        w.Restart();
        Engine::SceneManager::LoadSceneNow("Boot");
        auto device = Engine::Object::FindObjectOfType<DeviceSettingsManager>();
        ASSERT_TRUE(device);
        // Must come after the load, which creates the object, and before the step, which makes the
        // check.
        device->SetPermissionGranted(DeviceSettingsManager::WRITE_EXTERNAL_STORAGE, false);
        w.Step();
        EXPECT_EQ(Engine::Prefs::GetInt(PXCore::Bootstrap::PERMISSIONS_ASKED), 1) << run;
        // The permission is missing in both runs. Run 0 asks once; run 1 finds the stored mark and
        // asks for nothing.
        EXPECT_EQ(device->RequestedPermissions().size(), run == 0 ? 1u : 0u) << run;
    }
}

TEST_F(BootstrapFixture, PauseAndQuitRelayToTheServicesBetweenTheTwoNoticesAndFlushTheLog)
{
    assets.AddScene("Boot", {BootstrapObject({})});
    Engine::Testing::World& w = Start();
    const PXCore::Stats::UseStatsManager& stats = *PXCore::Umbrella::Core()->GetUseStats();
    // Each notice notes what the services had done by then: sessions counted, buckets written.
    std::vector<std::string> order;
    // Adds the session count and the saved state to the name of the notice, giving for example
    // "low resume 1 unsaved". Work done between two notices then shows as a difference between
    // their entries.
    auto note = [&](const std::string& what)
    {
        // "saved" means only that the entry exists. Once written it stays, so later notices say
        // "saved" even before the newest changes are stored.
        order.push_back(what + " " + std::to_string(stats.GetNumberOfSessions()) +
                        (Engine::Prefs::HasKey("BUCKET_USE_STATS") ? " saved" : " unsaved"));
    };
    using PXCore::Events::CoreEvents;
    // The address of the list serves as the key under which all four listeners are added and later
    // removed.
    CoreEvents::highPriorityOnApplicationPause.Add(
        {&order, [&](bool paused) { note(paused ? "high pause" : "high resume"); }});
    CoreEvents::lowPriorityOnApplicationPause.Add(
        {&order, [&](bool paused) { note(paused ? "low pause" : "low resume"); }});
    CoreEvents::highPriorityOnApplicationQuit.Add({&order, [&] { note("high quit"); }});
    CoreEvents::lowPriorityOnApplicationQuit.Add({&order, [&] { note("low quit"); }});

    w.Step(); // the app comes to the front
    Debugger::Log("before the pause", SharedSystems::CORE);
    // Setting the state only prepares it; the notices go out during the step that follows.
    w.Platform().SetPaused(true);
    w.Step();
    // Reads the log file while the app is still running, so the line can be there only if the
    // pause flushed it.
    EXPECT_NE(ReadText(Debugger::LogFilePath()).find("CORE :: before the pause"), std::string::npos);
    w.Platform().SetPaused(false);
    w.Step();
    Debugger::Log("before the quit", SharedSystems::CORE);
    w.Platform().RequestQuit();
    w.Step();
    EXPECT_NE(ReadText(Debugger::LogFilePath()).find("CORE :: before the quit"), std::string::npos);

    // Each resume counts a session between its two notices, so the number goes from 0 to 1 and
    // later from 1 to 2. The quit adds no session, but it is preceded by a pause of its own.
    const std::vector<std::string> expected = {
        "high resume 0 unsaved", "low resume 1 unsaved", // at the first frame; the session counted between
        "high pause 1 unsaved",  "low pause 1 saved",    // the store wrote the buckets in between
        "high resume 1 saved",   "low resume 2 saved",   //
        "high pause 2 saved",    "low pause 2 saved",    // a quit from the front leaves the front first
        "high quit 2 saved",     "low quit 2 saved",
    };
    EXPECT_EQ(order, expected);
    // These events are not owned by the test, and the listeners refer to its local variables, so
    // they have to go before the function ends.
    CoreEvents::highPriorityOnApplicationPause.Remove(Engine::Delegate<void(bool)>::Key(&order));
    CoreEvents::lowPriorityOnApplicationPause.Remove(Engine::Delegate<void(bool)>::Key(&order));
    CoreEvents::highPriorityOnApplicationQuit.Remove(Engine::Delegate<void()>::Key(&order));
    CoreEvents::lowPriorityOnApplicationQuit.Remove(Engine::Delegate<void()>::Key(&order));
}

TEST_F(BootstrapFixture, QuittingWritesTheChangedBucketsForTheNextRun)
{
    assets.AddScene("Boot", {BootstrapObject({})});
    Engine::Testing::World& w = Start();
    // Changes the count in memory only. No save is called here, so the quit has to do it.
    PXCore::Umbrella::Core()->GetUseStats()->RecordANewPlay();
    w.Platform().RequestQuit();
    // The quit request is carried out in this step. Restarting without it would not test the path
    // of an orderly end.
    w.Step();

    w.Restart();
    Engine::SceneManager::LoadSceneNow("Boot");
    EXPECT_EQ(PXCore::Umbrella::Core()->GetUseStats()->GetTotalNumberOfPlays(), 1);
    // The first start stored 1 and this one adds its own, so both boots have survived the change
    // of run.
    EXPECT_EQ(PXCore::Umbrella::Core()->GetUseStats()->GetNumberOfBoots(), 2);
}

TEST_F(BootstrapFixture, ThePlatformsMemoryWarningReachesTheBootstrapThroughTheRelay)
{
    assets.AddScene("Boot", {BootstrapObject({})});
    Engine::Testing::World& w = Start();
    int relayed = 0;
    auto relay = Engine::Object::FindObjectOfType<PXCore::AppDelegateLoudspeaker>();
    // A listener of the test's own, beside the bootstrap's, to count how often the relay passes
    // the warning on.
    relay->ReceivedMemoryWarning.Add({&relayed, [&] { ++relayed; }});

    w.Platform().RaiseMemoryWarning();
    w.Step();
    EXPECT_EQ(relayed, 1);
    // This line shows that the warning got further than the relay. The part before the colons
    // names the log channel.
    EXPECT_TRUE(Logged("OS_MESSAGES :: memory warning"));
}

TEST_F(BootstrapFixture, EachAppRunStartsUpAgain)
{
    assets.AddScene("Boot", {BootstrapObject({"First"}), ProbeObject("First")});
    Engine::Testing::World& w = Start();
    w.Restart();
    // Between the restart and the next load there is neither a bootstrap nor a facade, so the
    // services checked below must be new.
    EXPECT_FALSE(PXCore::Bootstrap::Instance());
    EXPECT_EQ(PXCore::Umbrella::Core(), nullptr);
    Engine::SceneManager::LoadSceneNow("Boot");
    EXPECT_TRUE(PXCore::Bootstrap::Instance());
    EXPECT_NE(PXCore::Umbrella::Core(), nullptr);
    // One entry from each run, since the restart does not clear the static list.
    EXPECT_EQ(StartupProbe::s_seen.size(), 2u);
}

TEST_F(BootstrapFixture, AStartUpThatFailsStopsTheAppWithTheReasonAndSwitchesNothingOn)
{
    // A channel the debugger's table does not have: the debug log step cannot finish.
    assets.Write("Resources/DebuggerSettings/DebuggerSettings.asset.json",
                 {{"type", "DebuggerSettingsScriptable"},
                  {"m_debuggerSettings", {{{"m_debugSystem", 500}, {"m_isEnabled", true}}}}});
    assets.AddScene("Boot", {BootstrapObject({"First"}), ProbeObject("First")});
    // Start returns normally even though start-up fails; the failure is kept by the application
    // and read from there.
    Engine::Testing::World& w = Start();
    int quitNotices = 0;
    // Added after the failure, so it counts only quit notices sent from here on, during the step
    // and the restart.
    PXCore::Events::CoreEvents::highPriorityOnApplicationQuit.Add({&quitNotices, [&] { ++quitNotices; }});

    const std::optional<std::string> failure = Engine::Application::Failure();
    // Guards the uses of the reason below, which need a value to be present.
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("start-up failed"), std::string::npos) << *failure;
    // The reason has to name the unknown channel number, so the faulty setting can be found from
    // the message.
    EXPECT_NE(failure->find("500"), std::string::npos) << *failure;
    EXPECT_FALSE(Engine::Application::IsRunning());
    // Stepping an app that has already stopped must do no harm and must not send the quit notices
    // late.
    w.Step();
    w.Restart();
    // The debug log step comes before the switching on, so the listed object never woke. The
    // restart loads no scene and so adds nothing to the list.
    EXPECT_TRUE(StartupProbe::s_seen.empty());
    EXPECT_EQ(quitNotices, 0);
    EXPECT_FALSE(Engine::Application::Failure()); // a new app run starts clean
    PXCore::Events::CoreEvents::highPriorityOnApplicationQuit.Remove(
        Engine::Delegate<void()>::Key(&quitNotices));
}
