/*
 * Checks upgrade arithmetic first on bare data objects and then through the manager. The data
 * turns a level into a cost, a value or a text, and needs no world. The manager adds what changes
 * during play, namely levels, hints and decay, and keeps levels and decay in the save store, so
 * those tests build a world first. Its levels feed the same cost and value curves.
 */
#include "gameplay/economy/EconomyKit.h"
#include "gameplay/economy/UpgradeData.h"
#include "gameplay/economy/UpgradeManager.h"

#include "core/Pellix.h"
#include "engine/core/Errors.h"
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using PXGameplay::UpgradeCost;
using PXGameplay::UpgradeData;
using PXGameplay::UpgradeManager;
using PXGameplay::UpgradeValue;

TEST(UpgradeData, CostCurves)
{
    struct Case
    {
        const char* name;
        UpgradeCost cost;
        int32_t level;
        int64_t expected;
    };
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    // Linear steps are rounded before they are multiplied, halves to even: 100 + 2 * 2 = 104,
    // where the unrounded step would give 105. The other curves drop the fraction at the end: 100
    // * 1.5^3 = 337.5 gives 337, and 10 + 0.5 * 3^2 = 14.5 gives 14. Manual entries replace the
    // curve, so the 999 is ignored, and levels past the last entry keep using it.
    const Case cases[] = {
        {"linear level 0", {.initialValue = 100, .increaseValue = 2.5f}, 0, 100},
        {"linear, 2.5 rounds to 2", {.initialValue = 100, .increaseValue = 2.5f}, 2, 104},
        {"linear, 3.5 rounds to 4", {.initialValue = 100, .increaseValue = 3.5f}, 2, 108},
        {"exponential drops the fraction",
         {.exponential = true, .initialValue = 100, .increaseValue = 1.5f},
         3,
         337},
        {"quadratic", {.quadratic = true, .initialValue = 10, .increaseValue = 0.5f}, 3, 14},
        {"manual entry", {.initialValue = 999, .manualEntry = {10.9f, 20, 30}}, 0, 10},
        {"manual entry past its end", {.manualEntry = {10, 20, 30}}, 5, 30},
        // Past the 64-bit range the price saturates instead of converting out of range.
        {"steep exponential", {.exponential = true, .initialValue = 1000, .increaseValue = 10.0f}, 30, MAX},
        {"exponential to infinity",
         {.exponential = true, .initialValue = 1000, .increaseValue = 10.0f},
         400,
         MAX},
        {"huge linear step", {.initialValue = 1, .increaseValue = 1e30f}, 3, MAX},
        {"linear sum overflows", {.initialValue = MAX - 5, .increaseValue = 10.0f}, 1, MAX},
        {"huge manual entry", {.manualEntry = {1e25f}}, 0, MAX},
    };
    for (const Case& c : cases)
    {
        UpgradeData data;
        data.SetUpgradeCostObject(c.cost);
        EXPECT_EQ(data.GetCost(c.level), c.expected) << c.name;
    }
}

TEST(UpgradeData, ValueCurvesAndTheInternalCap)
{
    struct Case
    {
        const char* name;
        UpgradeValue value;
        PXGameplay::UpgradeLevelCap cap;
        int32_t level;
        // Passed on to GetValue. False asks for the value as if there were no internal cap.
        bool capped;
        float expected;
    };
    // Values stay fractional, unlike costs: 1 + 0.5 * 3^2 = 5.5. The cap fields are the capped
    // flag, the internal flag and the highest level. With both flags set, level 8 is worked out as
    // level 5; with the first alone, the value goes on to 8.
    const Case cases[] = {
        {"linear", {.initialValue = 10, .increaseValue = 5}, {}, 1, true, 15.0f},
        {"quadratic", {.quadratic = true, .initialValue = 1, .increaseValue = 0.5f}, {}, 3, true, 5.5f},
        {"exponential", {.exponential = true, .initialValue = 2, .increaseValue = 3}, {}, 2, true, 18.0f},
        {"manual past its end", {.manualEntry = {1, 2, 3}}, {}, 7, true, 3.0f},
        {"internal cap holds the value",
         {.initialValue = 0, .increaseValue = 1},
         {true, true, 5},
         8,
         true,
         5.0f},
        {"uncapped form ignores it",
         {.initialValue = 0, .increaseValue = 1},
         {true, true, 5},
         8,
         false,
         8.0f},
        {"a plain cap does not hold the value",
         {.initialValue = 0, .increaseValue = 1},
         {true, false, 5},
         8,
         true,
         8.0f},
    };
    for (const Case& c : cases)
    {
        UpgradeData data;
        data.SetUpgradeValueObject(c.value);
        data.SetUpgradeLevelCapObject(c.cap);
        EXPECT_FLOAT_EQ(data.GetValue(c.level, c.capped), c.expected) << c.name;
    }
}

TEST(UpgradeData, CapModesAndNegativeLevels)
{
    UpgradeData data;
    data.SetUpgradeLevelCapObject({.isCapped = true, .maxLevel = 5});
    EXPECT_FALSE(data.IsAtLevelCap(4));
    EXPECT_TRUE(data.IsAtLevelCap(5));
    // An internal cap holds the value but does not count as reaching the cap, so the answer is
    // false even at level 50. A plain cap is reached at the level itself, 5 here.
    data.SetUpgradeLevelCapObject({.isCapped = true, .cappedInternal = true, .maxLevel = 5});
    EXPECT_FALSE(data.IsAtLevelCap(5));
    EXPECT_FALSE(data.IsAtLevelCap(50));
    EXPECT_THROW(data.GetCost(-1), std::out_of_range);
    EXPECT_THROW(data.GetValue(-1, true), std::out_of_range);
}

TEST(UpgradeData, TextsUseTheFormatsAndTheCurrentCulture)
{
    auto data = EconomyKit::LinearUpgrade(1234567, 0);
    data->SetBenefitFormatString("{0}/min");
    // An empty format falls back to grouped digits without decimals.
    EXPECT_EQ(data->GetCostFormatted(0, ""), "$1,234,567");
    EXPECT_EQ(data->GetValueFormatted(1), "2/min");
    // The first string separates groups and the second the decimals, as the two texts below show.
    // The culture is global, so the last line of the test puts the invariant one back.
    Engine::Culture::SetCurrent({".", ","});
    EXPECT_EQ(data->GetCostFormatted(0, "#,##0"), "$1.234.567");
    data->SetUpgradeValueObject({.initialValue = 2.5f});
    EXPECT_EQ(data->GetValueFormatted(0), "2,5/min");
    Engine::Culture::SetCurrent(Engine::Culture::Invariant());
}

TEST(UpgradeManager, LevelsComeFromTheStoreAndUpgradeStoresTheNext)
{
    EconomyKit::EconomyWorld w;
    auto data = EconomyKit::LinearUpgrade(100, 50);
    const Engine::Ref<UpgradeManager> upgrades = UpgradeManager::Instance();
    std::string announced;
    // The address of the string serves as the owner. The removal at the end builds a new lambda,
    // so that address is what the two delegates have in common.
    UpgradeManager::UpgradeUpgraded.Add({&announced, [&announced](const std::string& n) { announced = n; }});
    // Nothing is stored for this name yet, so the level given here applies. The cost at level 3 is
    // 100 + 3 * 50 = 250.
    upgrades->Register("speed", data.get(), 3);
    EXPECT_EQ(upgrades->GetLevel("speed"), 3);
    EXPECT_EQ(upgrades->GetCost("speed"), 250); // -1: the current level
    EXPECT_EQ(upgrades->GetCost("speed", 0), 100);
    upgrades->Upgrade("speed", false);
    EXPECT_EQ(upgrades->GetLevel("speed"), 4);
    EXPECT_EQ(announced, "speed");
    EXPECT_EQ(upgrades->GetLastUpgradeType(), "speed");
    // The name is appended to the key without a separator. The level is stored as an integer, not
    // as text.
    ASSERT_NE(w.Stored("upgrade_manager_upgradespeed"), nullptr);
    EXPECT_EQ(*w.Stored("upgrade_manager_upgradespeed"), PXCore::SaveData::SaveValue(4));
    UpgradeManager::UpgradeUpgraded.Remove(
        {&announced, [&announced](const std::string& n) { announced = n; }});
}

TEST(UpgradeManager, UnknownAndTwiceRegisteredNamesAreProgrammingErrors)
{
    EconomyKit::EconomyWorld w;
    auto data = EconomyKit::LinearUpgrade(100, 50);
    const Engine::Ref<UpgradeManager> upgrades = UpgradeManager::Instance();
    // True for an empty set. Registering an upgrade turns it false, because a hint starts
    // inactive.
    EXPECT_TRUE(upgrades->AreAllHintsActive()); // none registered
    upgrades->Register("speed", data.get(), 0);
    EXPECT_THROW(upgrades->Register("speed", data.get(), 0), Engine::InvalidOperationError);
    EXPECT_THROW(upgrades->GetLevel("sped"), std::out_of_range);
    EXPECT_THROW(upgrades->Upgrade("sped", false), std::out_of_range);
    EXPECT_THROW(upgrades->SetUpgradeHintActive("sped", true), std::out_of_range);
    EXPECT_FALSE(upgrades->AreAllHintsActive());
    upgrades->SetUpgradeHintActive("speed", true);
    EXPECT_TRUE(upgrades->AreAllHintsActive());
}

TEST(UpgradeManager, DecayStepsUntilTheValueReachesItsMinimum)
{
    EconomyKit::EconomyWorld w;
    // The value step is 0, so the value is 2 at each level and any drop comes from decay.
    auto data = EconomyKit::LinearUpgrade(100, 50, 2.0f, 0.0f);
    data->SetDecaySettings(
        PXGameplay::UpgradeDecayData{.minValue = 1, .maxValue = 10, .enabled = true, .decay = 0.5f});
    const Engine::Ref<UpgradeManager> upgrades = UpgradeManager::Instance();
    upgrades->Register("grip", data.get(), 0);
    struct Step
    {
        // The decay accumulated so far, which is subtracted from the curve's value: 2 - 0.5 = 1.5,
        // then 2 - 1 = 1. At that point the value is no longer above the minimum, so the third
        // call stores nothing more.
        float stored;
        float value;
    };
    const Step steps[] = {{0.5f, 1.5f}, {1.0f, 1.0f}, {1.0f, 1.0f}}; // the third: 2 - 1 is not above 1
    for (const Step& step : steps)
    {
        upgrades->TryDecay("grip");
        EXPECT_FLOAT_EQ(Pellix::GetFloat("upgrade_decay", 0.0f, "grip"), step.stored);
        EXPECT_FLOAT_EQ(upgrades->GetValue("grip"), step.value);
    }
    // Disabled decay neither steps nor lowers the value.
    data->SetDecaySettings(
        PXGameplay::UpgradeDecayData{.minValue = 1, .maxValue = 10, .enabled = false, .decay = 0.5f});
    // The stored decay of 1 is still there but is not applied while decay is off. The manager
    // reads the settings from the data object it was given, so the change takes effect without
    // registering again.
    EXPECT_FLOAT_EQ(upgrades->GetValue("grip"), 2.0f);
}
