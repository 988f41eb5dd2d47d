/*
 * These tests check when the haptics manager lets a vibration through to its device, how it spaces
 * out bursts, and how its switch is stored. A recording device is moved into the manager and
 * writes its hits to a list that the test owns, so a trigger made directly, through the core
 * access object or by a press on a button ends up in the same place. The controller test puts
 * recording motors one layer lower to see the pulses themselves. World steps drive the bursts and
 * the simulated presses, so hits are read after stepping unless they are due at once.
 */
#include "haptics/HapticsManager.h"
#include "audio/PressKit.h"
#include "audio/SaveStoreKit.h"
#include "core/HapticsAccess.h"
#include "core/Pellix.h"
#include "core/Umbrella.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/platform/Rumble.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"
#include "framework/FrameworkTypes.h"
#include "haptics/HapticsBase.h"
#include "haptics/HapticsGameController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace
{
using PXHaptics::Haptics::HapticsBase;
using PXHaptics::Haptics::HapticsManager;
using HapticType = HapticsManager::HapticType;

// A device that notes when it vibrated, in game and real time.
class RecordingHaptics final : public HapticsBase
{
public:
    struct Hit
    {
        HapticType type;
        double time;
        double realTime;
    };
    // The list is kept by reference because the device is handed over to the manager, after which
    // the test can no longer reach it.
    RecordingHaptics(bool supported, std::vector<Hit>& hits) : m_supported(supported), m_hits(hits) {}
    bool IsSupported() override { return m_supported; }
    void Trigger(HapticType type) override
    {
        m_hits.push_back({type, Engine::Time::Time(), Engine::Time::UnscaledTime()});
    }

private:
    bool m_supported;
    std::vector<Hit>& m_hits;
};

struct HapticsWorld : ::testing::Test
{
    Engine::Testing::World world{0.01};
    std::unique_ptr<PXCore::SaveData::SaveDataManager> store = SaveStoreKit::Publish();
    std::vector<RecordingHaptics::Hit> hits;
    HapticsManager* manager = nullptr;

    // Runs after the members are built, so the save store is already published when the first
    // manager is made.
    HapticsWorld() { manager = &Make(true); }
    // Managers made here share one hit list, so a test that uses several must clear the list
    // between them.
    HapticsManager& Make(bool supported)
    {
        HapticsManager& m = Engine::GameObject::Create("Haptics").AddComponent<HapticsManager>();
        m.Initialise(std::make_unique<RecordingHaptics>(supported, hits));
        return m;
    }
};

TEST_F(HapticsWorld, VibratesOnlyWhenSupportedAndSwitchedOn)
{
    struct Case
    {
        bool supported, enabled, vibrates;
    };
    const Case cases[] = {
        {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const Case& c : cases)
    {
        hits.clear();
        HapticsManager& m = Make(c.supported);
        // Set explicitly in both directions, since the switch is stored and the previous case may
        // have left it off. It reads back as set even when the device is not supported.
        m.SetEnabled(c.enabled);
        EXPECT_EQ(m.Supported(), c.supported);
        EXPECT_EQ(m.Enabled(), c.enabled);
        m.Trigger(HapticType::HEAVY);
        EXPECT_EQ(hits.size(), c.vibrates ? 1u : 0u) << c.supported << c.enabled;
    }
}

TEST_F(HapticsWorld, ABurstTriggersItsCountWithRandomGapsUpToTheGivenTime)
{
    manager->TriggerBurst(0, 0.2f, HapticType::LIGHT, false);
    world.Step(10);
    EXPECT_TRUE(hits.empty());

    // Three triggers have two gaps of at most 0.2 s between them, so the burst ends well within
    // the second that is stepped.
    manager->TriggerBurst(3, 0.2f, HapticType::LIGHT, false);
    world.StepSeconds(1.0);
    ASSERT_EQ(hits.size(), 3u);
    for (const RecordingHaptics::Hit& hit : hits)
        EXPECT_EQ(hit.type, HapticType::LIGHT);

    // Over a long burst the gaps spread across the whole range below the bound; a fixed wait (the
    // bound, or none) would give one gap over and over.
    hits.clear();
    // 30 triggers have 29 gaps, at most 5.8 s in total, so 8 s of stepping is enough even if the
    // waits are as long as they can be.
    manager->TriggerBurst(30, 0.2f, HapticType::LIGHT, false);
    world.StepSeconds(8.0);
    ASSERT_EQ(hits.size(), 30u);
    // The set is ordered and keeps each length once: its size counts the different gaps, its first
    // entry is the shortest and its last the longest.
    std::set<long> frames; // gaps in whole 0.01 s frames
    for (size_t i = 1; i < hits.size(); ++i)
    {
        const double gap = hits[i].time - hits[i - 1].time;
        // A wait below 0.2 s ends on the frame that reaches it: at most 0.2 s after the trigger.
        EXPECT_LE(gap, 0.2 + 1e-6) << "gap " << i;
        // Rounding to whole frames removes floating-point noise, so two gaps of 13 frames count as
        // one length.
        frames.insert(std::lround(gap / 0.01));
    }
    // A gap can be at most 20 frames long, so eight different lengths, one below 0.08 s and one
    // above 0.12 s, show a real spread without requiring an even one.
    EXPECT_GE(frames.size(), 8u) << "random gaps";
    EXPECT_LT(*frames.begin(), 8) << "some short";
    EXPECT_GT(*frames.rbegin(), 12) << "some long";
}

TEST_F(HapticsWorld, ARealTimeBurstIgnoresTheTimeScaleAndTheSwitchSilencesTheRest)
{
    // At a scale of zero, game time stands still during the steps while real time moves on, and
    // two gaps of up to 0.1 s fit into the 0.5 s given.
    Engine::Time::SetTimeScale(0.0f);
    manager->TriggerBurst(3, 0.1f, HapticType::MEDIUM, true);
    world.StepSeconds(0.5);
    EXPECT_EQ(hits.size(), 3u) << "frozen game time does not hold a real-time burst";
    // Game time has to run again for the next burst, which waits in game time.
    Engine::Time::SetTimeScale(1.0f);

    hits.clear();
    manager->TriggerBurst(50, 0.2f, HapticType::MEDIUM, false);
    ASSERT_EQ(hits.size(), 1u) << "the first trigger comes at once";
    manager->SetEnabled(false);
    // The 49 remaining gaps last at most 9.8 s, so the burst would have ended by now. The switch
    // is therefore obeyed by a burst already under way, and not only when one starts.
    world.StepSeconds(12.0);
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(HapticsWorld, TheSwitchSurvivesARestart)
{
    manager->SetEnabled(false);
    world.Restart();
    store = SaveStoreKit::Publish();
    EXPECT_FALSE(store->GetBool(HapticsManager::HAPTIC_ENABLED, {}, true)) << "kept in the save store";
    HapticsManager& next = Make(true);
    EXPECT_FALSE(next.Enabled());
    // Storing the opposite value and restarting again shows that both settings come back, which a
    // fixed default could not do.
    next.SetEnabled(true);
    world.Restart();
    store = SaveStoreKit::Publish();
    EXPECT_TRUE(Make(true).Enabled());
}

TEST_F(HapticsWorld, TheFacadesReachTheManager)
{
    // Nothing has been connected yet, so the call must fail loudly and not be ignored.
    EXPECT_THROW(Pellix::TriggerHaptics(HapticType::SUCCESS), Engine::NullReferenceError);
    PXCore::Umbrella::InitialiseHapticsUmbrella(manager);
    PXCore::HapticsAccess& access = *PXCore::Umbrella::Haptics();
    Pellix::TriggerHaptics(HapticType::SUCCESS);
    // One single trigger and a burst of two make three hits. The burst has no gap to wait for, so
    // two frames are enough for it.
    Pellix::TriggerHapticsBurst(2, 0.0f, HapticType::FAIL, true);
    world.Step(2);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].type, HapticType::SUCCESS);
    EXPECT_EQ(hits[2].type, HapticType::FAIL);
    EXPECT_TRUE(access.GetSupported());
    access.SetEnabled(false);
    EXPECT_FALSE(access.GetEnabled());
    // The switch set through the access object stops triggers made through it too, so the count
    // stays at three.
    access.Trigger(HapticType::WARNING);
    EXPECT_EQ(hits.size(), 3u);

    Engine::Object::DestroyImmediate(&manager->GameObject());
    // The access object outlives the manager. Using it afterwards must raise the engine's
    // null-reference error.
    EXPECT_THROW(access.Trigger(HapticType::WARNING), Engine::NullReferenceError);
}

// Controller motors that note what they were asked to do.
class RecordingRumble final : public Engine::Rumble
{
public:
    struct Pulse
    {
        float low, high;
        int32_t ms;
    };
    // The flag is held by reference, so a test can unplug the controller by changing its own
    // variable.
    RecordingRumble(bool& available, std::vector<Pulse>& pulses) : m_available(available), m_pulses(pulses) {}
    bool IsAvailable() override { return m_available; }
    bool Play(float low, float high, int32_t ms) override
    {
        // The pulse is noted before availability is considered, so an unchanged list means that
        // the motors were not asked at all.
        m_pulses.push_back({low, high, ms});
        return m_available;
    }

private:
    bool& m_available;
    std::vector<Pulse>& m_pulses;
};

TEST(HapticsGameController, PulsesAControllerByKindAndIsUnsupportedWithoutOne)
{
    Engine::Testing::World world;
    bool available = true;
    std::vector<RecordingRumble::Pulse> pulses;
    HapticsManager& manager = Engine::GameObject::Create("Haptics").AddComponent<HapticsManager>();
    manager.Initialise(std::make_unique<PXHaptics::Haptics::HapticsGameController>(
        std::make_unique<RecordingRumble>(available, pulses)));
    EXPECT_TRUE(manager.Supported());
    manager.Trigger(HapticType::SELECTION);
    manager.Trigger(HapticType::HEAVY);
    ASSERT_EQ(pulses.size(), 2u);
    // Only the relation is checked: the sum over both motors and the length must be smaller for a
    // selection than for a heavy hit, which leaves the exact strengths free.
    EXPECT_LT(pulses[0].low + pulses[0].high, pulses[1].low + pulses[1].high)
        << "a selection tick is lighter";
    EXPECT_LT(pulses[0].ms, pulses[1].ms);

    available = false;
    // The flag is already down when this second manager gets its device, so it meets a missing
    // controller from the start.
    HapticsManager& unplugged = Engine::GameObject::Create("Haptics").AddComponent<HapticsManager>();
    unplugged.Initialise(std::make_unique<PXHaptics::Haptics::HapticsGameController>(
        std::make_unique<RecordingRumble>(available, pulses)));
    EXPECT_FALSE(unplugged.Supported());
    unplugged.Trigger(HapticType::HEAVY);
    EXPECT_EQ(pulses.size(), 2u);

    // The null platform has no controller at all.
    HapticsManager& platform = Engine::GameObject::Create("Haptics").AddComponent<HapticsManager>();
    // Without a device argument the manager chooses one for the platform itself. The trigger that
    // follows has no expectation of its own and only has to return without an error.
    platform.Initialise();
    EXPECT_FALSE(platform.Supported());
    platform.Trigger(HapticType::HEAVY);
}

TEST_F(HapticsWorld, APressOnAControlTicksUnlessTaggedOrSwitchedOff)
{
    Engine::InputSimulator finger;
    // The application is given the address of a local object, so the last line of the test has to
    // detach it before the object goes out of scope.
    Engine::Application::SetInputSimulator(&finger);
    Engine::Button& button = PressKit::MakeButton();
    world.Step(1);
    auto tap = [&](Engine::Vec2 where)
    {
        hits.clear();
        // The press begins on the next frame to run. At frame count 1 it is held from frame 2 to
        // 4, and the four steps also cover the frame after it.
        const int32_t frame = Engine::Time::FrameCount() + 1;
        finger.Hold(frame, frame + 2, 0, where);
        world.Step(4);
        return hits.size();
    };
    // The test calls no trigger itself; the manager notices the press on the control and answers
    // with a selection tick.
    EXPECT_EQ(tap(PressKit::ON_BUTTON), 1u);
    EXPECT_EQ(hits[0].type, HapticType::SELECTION);
    EXPECT_EQ(tap(PressKit::OFF_BUTTON), 0u) << "a press outside any control";
    manager->SetEnabled(false);
    EXPECT_EQ(tap(PressKit::ON_BUTTON), 0u);
    // Switched on again before the tag is set, so the silence that follows can only be due to the
    // tag.
    manager->SetEnabled(true);
    button.GameObject().SetTag(HapticsManager::DONT_TRIGGER_HAPTIC_TAG);
    EXPECT_EQ(tap(PressKit::ON_BUTTON), 0u);
    Engine::Application::SetInputSimulator(nullptr);
}
} // namespace
