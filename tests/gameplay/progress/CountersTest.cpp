/*
 * Runs the coin and resource counters in a small economy world and checks how the shown amount
 * rolls towards the amount held. A change in the bank or the resources manager gives a counter its
 * new target, and the frames that follow move the shown value in steps. MakeCoins builds a started
 * counter; Rolls steps the world and collects the shown values until they stand still. The bank is
 * reached through Instance(), so the tests set its amount before they make a counter.
 */
#include "gameplay/progress/CoinWidget.h"
#include "gameplay/progress/ResourcesWidget.h"

#include "core/HapticsService.h"
#include "core/Umbrella.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistration.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "gameplay/economy/EconomyKit.h"
#include "gameplay/economy/ResourcesManager.h"
#include "gameplay/economy/SimpleBank.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using PXGameplay::CoinWidget;
using PXGameplay::ResourcesWidget;
using PXGameplay::SimpleBank;
using HapticType = PXCore::IHapticsService::HapticType;

// A haptics service that notes each tick it is asked for.
class RecordingHapticsService final : public Engine::Behaviour, public PXCore::IHapticsService
{
    ENGINE_TYPE(RecordingHapticsService, Engine::Behaviour)

public:
    std::vector<HapticType> ticks;
    void Trigger(HapticType type) override { ticks.push_back(type); }
    void TriggerBurst(int32_t, float, HapticType, bool) override {}
    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}
    bool Supported() const override { return true; }
};

struct CounterWorld : ::testing::Test
{
    EconomyKit::EconomyWorld w;

    // A coin counter on the bank, started.
    CoinWidget& MakeCoins(Engine::Text** label)
    {
        Engine::GameObject& object = Engine::GameObject::Create("Coins");
        *label = &object.AddComponent<Engine::Text>();
        CoinWidget& counter = object.AddComponent<CoinWidget>();
        counter.SetLabel(*label);
        // The label is set before this frame, so the counter returned has started and already
        // shows the bank's amount in it.
        w.world.Step();
        return counter;
    }

    // The counter's shown amount each time it changes, until it has stood still for `quietSeconds`.
    std::vector<int64_t> Rolls(const PXGameplay::RollingCounter& counter, double quietSeconds = 0.2)
    {
        // The starting value is not in the list. The quiet time must be longer than the delay
        // between two steps, 0.03 s in these tests, or the loop would end in the middle of a roll.
        std::vector<int64_t> shown;
        int64_t last = counter.ShownValue();
        double still = 0.0;
        while (still < quietSeconds)
        {
            w.world.Step();
            still += 0.01;
            if (counter.ShownValue() != last)
            {
                shown.push_back(last = counter.ShownValue());
                still = 0.0;
            }
        }
        return shown;
    }
};

// Both ends are included, in either direction: 94 to 100 gives 7 values, 6 to 0 gives 7 going
// down, and equal ends give one.
std::vector<int64_t> Ones(int64_t from, int64_t to)
{
    std::vector<int64_t> ones;
    for (int64_t v = from; from < to ? v <= to : v >= to; v += from < to ? 1 : -1)
        ones.push_back(v);
    return ones;
}

std::vector<int64_t> Concat(std::vector<int64_t> a, const std::vector<int64_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(CounterWorld, TheCoinCounterRollsAQuarterOfTheRestThenByOnes)
{
    struct Case
    {
        const char* what;
        int64_t from, to;
        std::vector<int64_t> shown;
    };
    // The quarter is cut to a whole number: 100 / 4 = 25 leads to 25, 75 / 4 = 18 to 43, 57 / 4 =
    // 14 to 57. At 93 the rest is 7 and the step 1. With less than 4 left the quarter would be 0,
    // so the step is held at 1; that is why 5 goes to 6 and then to 7.
    const Case cases[] = {
        {"0 to 100", 0, 100, Concat({25, 43, 57, 67, 75, 81, 85, 88, 91, 93}, Ones(94, 100))},
        // A purchase rolls down the same way, its single steps -1.
        {"100 to 0", 100, 0, Concat({75, 57, 43, 33, 25, 19, 15, 12, 9, 7}, Ones(6, 0))},
        {"5 to 7", 5, 7, {6, 7}},
    };
    for (const Case& c : cases)
    {
        SimpleBank::Instance()->OverrideMoney(c.from);
        Engine::Text* label = nullptr;
        CoinWidget& counter = MakeCoins(&label);
        EXPECT_EQ(label->GetText(), std::to_string(c.from)) << c.what;
        SimpleBank::Instance()->OverrideMoney(c.to);
        EXPECT_EQ(Rolls(counter), c.shown) << c.what;
        EXPECT_EQ(label->GetText(), std::to_string(c.to)) << c.what;
        Engine::Object::DestroyImmediate(&counter.GameObject());
    }
}

TEST_F(CounterWorld, TheCoinCounterStepsEveryDelayAndWritesItsNumberPlainlyBetweenPrefixAndSuffix)
{
    SimpleBank::Instance()->OverrideMoney(0);
    Engine::Text* label = nullptr;
    CoinWidget& counter = MakeCoins(&label);
    SimpleBank::Instance()->AddMoney(12345, "test");
    std::vector<double> stepTimes;
    for (int64_t last = 0; counter.ShownValue() != 12345;)
    {
        w.world.Step();
        if (counter.ShownValue() != last)
        {
            last = counter.ShownValue();
            stepTimes.push_back(Engine::Time::Time());
        }
    }
    ASSERT_GE(stepTimes.size(), 3u);
    // Steps fall on frames of 0.01 s, so a gap may be one frame off the delay of 0.03 s; the extra
    // 0.0001 is for rounding.
    for (size_t i = 1; i < stepTimes.size(); ++i)
        EXPECT_NEAR(stepTimes[i] - stepTimes[i - 1], 0.03, 0.0101) << i;
    EXPECT_EQ(label->GetText(), "12345") << "no grouping";
}

TEST_F(CounterWorld, ASecondTargetBeforeArrivalJumpsToTheFirstAndRollsOn)
{
    SimpleBank::Instance()->OverrideMoney(0);
    Engine::Text* label = nullptr;
    CoinWidget& counter = MakeCoins(&label);
    SimpleBank::Instance()->OverrideMoney(100);
    for (int frame = 0; frame < 100 && counter.ShownValue() < 43; ++frame)
        w.world.Step();
    ASSERT_EQ(counter.ShownValue(), 43); // two steps on the way: 25, 43
    SimpleBank::Instance()->OverrideMoney(200);
    // No frame has run since the new target was set, so the jump happens within the OverrideMoney
    // call.
    EXPECT_EQ(counter.ShownValue(), 100) << "the shown amount jumps to the old target";
    EXPECT_EQ(label->GetText(), "100");
    const std::vector<int64_t> shown = Rolls(counter);
    ASSERT_FALSE(shown.empty());
    // The roll goes on from the old target and not from 43: the rest is 200 - 100 = 100, and a
    // quarter of it is 25.
    EXPECT_EQ(shown.front(), 125);
    EXPECT_EQ(shown.back(), 200);

    counter.SetValue(50, false); // not animating: straight there
    EXPECT_EQ(counter.ShownValue(), 50);
    EXPECT_TRUE(Rolls(counter).empty());
}

TEST_F(CounterWorld, TheCounterTicksLightHapticsThroughTheFacadeWhileRolling)
{
    Engine::RegisterType<RecordingHapticsService>();
    RecordingHapticsService& haptics =
        Engine::GameObject::Create("Haptics").AddComponent<RecordingHapticsService>();
    PXCore::Umbrella::InitialiseHapticsUmbrella(&haptics);
    SimpleBank::Instance()->OverrideMoney(0);

    struct Case
    {
        bool enabled;
        float timeBetweenHaptics;
        size_t ticks; // over the 17 steps of 0 to 100, each gathering one 0.01 s frame
    };
    // Going from 0 to 100 takes 10 larger steps and 7 single ones. At 0.05 s the ticks come at
    // steps 5, 10 and 15, and the last two steps gather too little for a fourth.
    const Case cases[] = {
        {false, 0.2f, 0},  // off by default: no ticks however long it rolls
        {true, 0.2f, 0},   // 0.17 s gathered: not yet a tick
        {true, 0.05f, 3},  // a tick at every fifth step
        {true, 0.01f, 17}, // a tick at every step
    };
    for (const Case& c : cases)
    {
        haptics.ticks.clear();
        // The case before left 100 in the bank. Setting it back before the counter exists makes
        // the counter start at 0 instead of rolling down to it.
        SimpleBank::Instance()->OverrideMoney(0);
        Engine::GameObject& object = Engine::GameObject::Create("Coins");
        CoinWidget& counter = object.AddComponent<CoinWidget>();
        counter.SetHaptics(c.enabled, c.timeBetweenHaptics, HapticType::LIGHT);
        w.world.Step();
        SimpleBank::Instance()->OverrideMoney(100);
        Rolls(counter);
        EXPECT_EQ(counter.ShownValue(), 100);
        EXPECT_EQ(haptics.ticks.size(), c.ticks) << c.timeBetweenHaptics << (c.enabled ? " on" : " off");
        for (HapticType tick : haptics.ticks)
            EXPECT_EQ(tick, HapticType::LIGHT);
        Engine::Object::DestroyImmediate(&object);
    }
}

TEST_F(CounterWorld, TheResourceCounterFollowsItsOwnResourceInGroupedThousands)
{
    const auto resources = PXGameplay::ResourcesManager::Instance();
    resources->RegisterResource("wood");
    resources->RegisterResource("stone");
    resources->OverrideValue("wood", 12345);
    Engine::GameObject& object = Engine::GameObject::Create("Wood");
    // Inactive during the setup, so that the counter has its resource and label before it starts.
    // The label is then right as soon as the object is active, with no frame in between.
    object.SetActive(false);
    Engine::Text& label = object.AddComponent<Engine::Text>();
    ResourcesWidget& counter = object.AddComponent<ResourcesWidget>();
    counter.SetResource("wood", &label);
    object.SetActive(true);
    EXPECT_EQ(label.GetText(), "12,345");

    resources->Add("stone", 7);
    EXPECT_TRUE(Rolls(counter).empty()) << "another resource's change";
    resources->Add("wood", 1000000);
    EXPECT_EQ(Rolls(counter).back(), 1012345);
    EXPECT_EQ(label.GetText(), "1,012,345");
}

TEST_F(CounterWorld, ADivisorOfZeroIsClampedToOneSoTheCountersJumpInOneStep)
{
    const auto resources = PXGameplay::ResourcesManager::Instance();
    resources->RegisterResource("wood");
    Engine::GameObject& woodObject = Engine::GameObject::Create("Wood");
    woodObject.SetActive(false);
    ResourcesWidget& wood = woodObject.AddComponent<ResourcesWidget>();
    wood.SetResource("wood", {});
    // With a divisor of 1 the step is the whole rest, 80 / 1 = 80, so one step arrives. A 0 used
    // as it is would be a division by zero.
    wood.SetRolling(0, 0.03f);
    woodObject.SetActive(true);

    SimpleBank::Instance()->OverrideMoney(0);
    CoinWidget& coins = Engine::GameObject::Create("Coins").AddComponent<CoinWidget>();
    coins.SetRolling(0, 0.03f);
    w.world.Step();

    resources->Add("wood", 80);
    SimpleBank::Instance()->AddMoney(80, "test");
    // Rolls steps the world for both counters, so the coins roll during this line too; for them
    // only the end value is checked.
    EXPECT_EQ(Rolls(wood), (std::vector<int64_t>{80}));
    EXPECT_EQ(coins.ShownValue(), 80);
}
} // namespace
