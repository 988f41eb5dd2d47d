/*
 * Runs the upgrade button on its start screen and checks its texts, animation state, hint arrow
 * and the effect of a press. Each test first registers an upgrade under one shared key, then shows
 * a screen and changes the balance before or after that, depending on the case. The level, the
 * balance and the stored purchase entries live outside the screen, so showing it again acts as
 * another start of the same game. Money reaches the button through the bank and not by a direct
 * call.
 */
#include "gameplay/economy/UpgradeButton.h"
#include "gameplay/economy/EconomyKit.h"
#include "gameplay/economy/ProjectUpgrades.h"
#include "gameplay/economy/SimpleBank.h"
#include "gameplay/economy/UpgradeData.h"
#include "gameplay/economy/UpgradeManager.h"

#include "core/Pellix.h"
#include "core/ui/UIAnimator.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>

using PXGameplay::SimpleBank;
using PXGameplay::UpgradeButton;
using PXGameplay::UpgradeManager;

namespace
{
constexpr const char* KEY = PXGameplay::ProjectUpgrades::OFFLINE_EARNINGS;

// The shipped start screen over the shipped offline-earnings upgrade (or other data under its name).
struct ButtonWorld : ::testing::Test
{
    EconomyKit::EconomyWorld w;
    // Null until the first Show. Label and HintShown read through it, so they may be called only
    // after that.
    Engine::GameObject* screen = nullptr;

    ButtonWorld()
    {
        RegisterGameTypes();
        Engine::Log::SetConsoleEnabled(false);
    }
    ~ButtonWorld() override { Engine::Log::SetConsoleEnabled(true); }

    // Without data the upgrade is loaded from resources. A failed load ends only this function,
    // and the test then goes on with nothing registered.
    void Register(Engine::Ref<PXGameplay::UpgradeData> data = {}, int32_t level = 0)
    {
        if (!data)
            data = Engine::Resources::Load<PXGameplay::UpgradeData>("Economy/OfflineEarnings");
        ASSERT_TRUE(data);
        UpgradeManager::Instance()->Register(KEY, data, level);
    }
    // A fresh start screen, started: its button's first start runs.
    UpgradeButton& Show()
    {
        // The old screen is destroyed at once, so a button reference returned by an earlier Show
        // must not be used after this.
        if (screen)
            Engine::Object::DestroyImmediate(screen);
        screen =
            &Engine::Instantiate(Engine::Resources::Load<Engine::GameObject>("Prefabs/Screens/StartScreen"),
                                 &w.canvas->Transform(), false);
        w.world.Step(2);
        return *screen->GetComponentInChildren<UpgradeButton>();
    }
    // A text of the button's face: "Name", "Level", "Value", or the price's "Cost".
    std::string Label(const char* name) const
    {
        Engine::Transform* face = screen->Transform().Find("UpgradeButton")->Find("Face");
        // The price text lies one level deeper than the others, under "Price", and needs its own
        // path.
        Engine::Transform* at =
            std::string(name) == "Cost" ? face->Find("Price")->Find("Cost") : face->Find(name);
        return at->GameObject().GetComponent<Engine::Text>()->GetText();
    }
    // The animation state can lag behind Interactable, so tests step the world after a change
    // before they read it.
    static std::string State(UpgradeButton& button)
    {
        return button.GameObject().GetComponent<PXCore::UI::UIAnimator>()->GetCurrentAnim();
    }
    static bool Interactable(UpgradeButton& button)
    {
        return button.GameObject().GetComponent<Engine::Button>()->Interactable();
    }
    bool HintShown() const
    {
        // Reads the arrow's own flag, whether or not its parents are active.
        return screen->Transform().Find("UpgradeButton")->Find("HintArrow")->GameObject().ActiveSelf();
    }
};
} // namespace

TEST_F(ButtonWorld, ShowsTheUpgradeGreyedUntilAffordableThenABuyTakesTheCoinsAndRaisesTheLevel)
{
    Register();
    UpgradeButton& button = Show();
    EXPECT_EQ(Label("Name"), "Offline Earnings");
    EXPECT_EQ(Label("Level"), "Level 1"); // level 0 shows as 1
    EXPECT_EQ(Label("Value"), "10/min");
    EXPECT_EQ(Label("Cost"), "$250");
    EXPECT_FALSE(Interactable(button));
    EXPECT_EQ(State(button), "Disabled");
    EXPECT_FALSE(HintShown());

    SimpleBank::Instance()->AddMoney(260, "debug"); // through the money event alone
    w.world.Step(3);
    EXPECT_TRUE(Interactable(button));
    EXPECT_EQ(State(button), "Default");
    EXPECT_TRUE(HintShown()); // never bought: at once

    button.OnPressed();
    // 260 coins less the price of 250.
    EXPECT_EQ(SimpleBank::Instance()->Money(), 10);
    EXPECT_EQ(UpgradeManager::Instance()->GetLevel(KEY), 1);
    EXPECT_TRUE(Pellix::GetBool("upgrade_purchased", false, KEY));
    // The fallback is -1, so a 0 shows that the entry was really written.
    EXPECT_EQ(Pellix::GetInt("upgrade_afford_cost", -1, KEY), 0);
    EXPECT_EQ(Label("Level"), "Level 2");
    EXPECT_EQ(Label("Value"), "15/min");
    EXPECT_EQ(button.UpgradeCost(), 500);
    EXPECT_FALSE(HintShown());
    EXPECT_NE(button.Transform().Find("UpgradePressVFX(Clone)"), nullptr);
    // Steps past the press effect's one second. The 10 coins left do not cover the new price of
    // 500, so the button has gone back to its disabled state.
    w.world.StepSeconds(1.1);
    EXPECT_EQ(State(button), "Disabled");
    EXPECT_EQ(button.Transform().Find("UpgradePressVFX(Clone)"), nullptr); // lived its second
}

TEST_F(ButtonWorld, AfterAPurchaseTheHintWaitsForTheThirdAffordableStart)
{
    Register();
    // Only the flag is stored; the level stays 0 and the price 250. This puts the hint on its
    // delayed path without a real purchase.
    Pellix::SetBool("upgrade_purchased", true, KEY);
    SimpleBank::Instance()->AddMoney(1000, "debug");
    // Each Show counts as one start with enough coins, so the arrow stays hidden on starts 1 and 2
    // and appears on 3.
    for (int start = 1; start <= 3; ++start)
    {
        Show();
        EXPECT_EQ(HintShown(), start == 3) << "start " << start;
    }
    // The press leaves 750 coins, still more than the next price of 500, so the arrow is not
    // hidden for lack of money.
    Show().OnPressed();
    EXPECT_FALSE(HintShown()); // the count starts again
}

TEST_F(ButtonWorld, WithoutAttemptsABoughtUpgradeNeverHints)
{
    auto data = EconomyKit::LinearUpgrade(100, 0);
    // The value of -1 turns the delayed hint off; the hint for an upgrade that was never bought
    // still shows.
    PXGameplay::UpgradeCost cost{.initialValue = 100, .attemptsWhilstAvailableBeforeUpgradeHint = -1};
    data->SetUpgradeCostObject(cost);
    Register(data.get());
    SimpleBank::Instance()->AddMoney(1000, "debug");
    Show();
    EXPECT_TRUE(HintShown()); // never bought
    Show().OnPressed();
    // Four starts go past the third, where the upgrade loaded from resources would hint again.
    for (int start = 0; start < 4; ++start)
    {
        Show();
        EXPECT_FALSE(HintShown()) << "start " << start;
    }
}

TEST_F(ButtonWorld, AtTheCapItShowsMaxAndAPressTakesNoCoins)
{
    // Level 10 is the cap of the upgrade loaded from resources, and the large balance rules out
    // price as the reason for the greyed button.
    Register({}, 10);
    SimpleBank::Instance()->AddMoney(100000, "debug");
    UpgradeButton& button = Show();
    EXPECT_EQ(State(button), "Max");
    EXPECT_FALSE(Interactable(button));
    EXPECT_FALSE(HintShown());
    // Called directly, past the disabled UI button, so the handler itself has to refuse.
    button.OnPressed();
    EXPECT_EQ(SimpleBank::Instance()->Money(), 100000);
    EXPECT_EQ(UpgradeManager::Instance()->GetLevel(KEY), 10);
}

TEST_F(ButtonWorld, MoneySpentElsewhereGreysTheButtonAtOnce)
{
    Register();
    SimpleBank::Instance()->AddMoney(300, "debug");
    UpgradeButton& button = Show();
    ASSERT_EQ(State(button), "Default");
    // 300 - 100 leaves 200, below the price of 250. The next check has no step before it, so
    // Interactable must change within the purchase.
    ASSERT_TRUE(SimpleBank::Instance()->Purchase(100));
    EXPECT_FALSE(Interactable(button));
    w.world.Step(3);
    EXPECT_EQ(State(button), "Disabled");
}

TEST_F(ButtonWorld, ALargePriceIsGroupedAfterTheDollarSign)
{
    auto data = EconomyKit::LinearUpgrade(1234567, 0);
    Register(data.get());
    Show();
    EXPECT_EQ(Label("Cost"), "$1,234,567");
}
