/*
 * Checks that the coin counters on two screen prefabs follow the bank's balance by rolling through
 * amounts in between instead of jumping. Each test sets the balance, shows the prefab under the
 * fixture's canvas, steps the world and reads the counter's text back. The balance is set before
 * the screen is shown, so the first reading has a known value.
 */
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/screens/LevelCompleteScreen.h"
#include "gameplay/economy/EconomyKit.h"
#include "gameplay/economy/ProjectUpgrades.h"
#include "gameplay/economy/SimpleBank.h"
#include "gameplay/economy/UpgradeData.h"
#include "gameplay/economy/UpgradeManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using PXGameplay::SimpleBank;

// A shipped screen over the bank, as the screen stack shows it.
struct ScreenWorld : ::testing::Test
{
    EconomyKit::EconomyWorld w;
    ScreenWorld()
    {
        RegisterGameTypes();
        Engine::Log::SetConsoleEnabled(false);
    }
    ~ScreenWorld() override { Engine::Log::SetConsoleEnabled(true); }

    Engine::GameObject& Show(const char* path)
    {
        return Engine::Instantiate(Engine::Resources::Load<Engine::GameObject>(path), &w.canvas->Transform(),
                                   false);
    }
    // The screen must hold a Coins object with an Amount child that carries a Text; the result is
    // the text as displayed, not the bank's balance.
    static std::string Coins(Engine::GameObject& screen)
    {
        return screen.Transform()
            .Find("Coins")
            ->Find("Amount")
            ->GameObject()
            .GetComponent<Engine::Text>()
            ->GetText();
    }
};

TEST_F(ScreenWorld, TheStartScreensCoinCounterShowsTheBankAndRollsWithIt)
{
    // The screen's upgrade button shows the offline-earnings upgrade, which the game registers first.
    PXGameplay::UpgradeManager::Instance()->Register(
        PXGameplay::ProjectUpgrades::OFFLINE_EARNINGS,
        Engine::Resources::Load<PXGameplay::UpgradeData>("Economy/OfflineEarnings"), 0);
    SimpleBank::Instance()->OverrideMoney(12345);
    Engine::GameObject& screen = Show("Prefabs/Screens/StartScreen");
    w.world.Step(2);
    EXPECT_EQ(Coins(screen), "12345");
    // 12345 - 345 leaves 12000. The reading 0.05 s later falls inside the roll, so it must match
    // neither end.
    SimpleBank::Instance()->Purchase(345);
    w.world.StepSeconds(0.05);
    const std::string rolling = Coins(screen);
    EXPECT_NE(rolling, "12345");
    EXPECT_NE(rolling, "12000") << "it rolls rather than jumps";
    w.world.StepSeconds(2.0);
    EXPECT_EQ(Coins(screen), "12000");
}

TEST_F(ScreenWorld, TheLevelCompleteScreensCounterRollsUpAsTheLevelsCoinsArePaid)
{
    SimpleBank::Instance()->OverrideMoney(30);
    Engine::GameObject& screen = Show("Prefabs/Screens/LevelCompleteScreen");
    w.world.Step(2);
    EXPECT_EQ(Coins(screen), "30") << "the amount before the pay";
    std::vector<std::string> shown;
    // Here t only counts about 200 single steps; Step advances by the world's own frame time, not
    // by 0.01 s.
    for (double t = 0.0; t < 2.0; t += 0.01)
    {
        w.world.Step();
        // Only changes are recorded, starting from the 30 already checked, so repeated frames
        // don't inflate the count of roll steps.
        if (Coins(screen) != (shown.empty() ? "30" : shown.back()))
            shown.push_back(Coins(screen));
    }
    EXPECT_EQ(SimpleBank::Instance()->Money(), 30 + LevelCompleteScreen::LEVEL_COMPLETE_COINS);
    ASSERT_GE(shown.size(), 10u) << "rolled up step by step";
    EXPECT_EQ(shown.front(), "55"); // a quarter of the 100 first
    EXPECT_EQ(shown.back(), "130");
}
} // namespace
