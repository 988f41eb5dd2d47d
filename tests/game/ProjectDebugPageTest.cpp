/*
 * Drives the project's debug page in a simulated world and checks what its buttons do to saved
 * data and money. The first test builds its own world and calls the page directly, because it
 * restarts the world around the save store. The others share a fixture that sets up the economy
 * and the page, find a button by its label and click it. Results are read from the bank singleton,
 * the pop-up or the store, not from the page.
 */
#include "game/ProjectDebugPage.h"
#include "audio/SaveStoreKit.h"
#include "debug_menu/DebugMenuCreatorTool.h"
#include "debug_menu/PellixDebugElements.h"
#include "debug_menu/PellixDebugMenu.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "gameplay/economy/EconomyKit.h"
#include "gameplay/economy/OfflineEarningsPopUp.h"
#include "gameplay/economy/ProjectUpgrades.h"
#include "gameplay/economy/SimpleBank.h"
#include "gameplay/economy/UpgradeData.h"
#include "gameplay/economy/UpgradeManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ProjectDebugPage, ClearPlayerPrefsClearsTheSaveStoreToo)
{
    PXCore::RegisterFrameworkTypes();
    RegisterGameTypes();
    Engine::Log::SetConsoleEnabled(false);
    Engine::Testing::World world;
    auto store = SaveStoreKit::Publish();
    store->SetInt("stats_boot_count", {}, 7);
    Engine::Prefs::SetInt("loose_entry", 3);
    store->Save();

    PXDebug::PellixDebugMenu& menu = PXDebug::DebugMenuCreatorTool::CreateDebugMenu();
    world.Step(3);
    ProjectDebugPage& page = menu.AddPage<ProjectDebugPage>(ProjectDebugPage::PRODUCT_NAME);
    // The clear has to reach the values the store holds in memory as well as the saved ones.
    // Otherwise the save below would write stats_boot_count back as 7.
    page.ClearPlayerPrefs();
    // The game plays on: a change to the bucket makes the next save write all the bucket holds.
    store->SetInt("stats_session_count", {}, 1);
    store->Save();

    // The old store is let go before the restart, so the values read below come from a newly
    // published store and not from this one's memory.
    store.reset();
    world.Restart();
    store = SaveStoreKit::Publish();
    EXPECT_EQ(store->GetInt("stats_boot_count"), 0);
    EXPECT_EQ(store->GetInt("stats_session_count"), 1);
    EXPECT_FALSE(Engine::Prefs::HasKey("loose_entry"));
    Engine::Log::SetConsoleEnabled(true);
}

namespace
{
// The project page on a settled debug menu, over the economy as start-up leaves it.
struct ProjectPageWorld : ::testing::Test
{
    // As a member this is built before the constructor body runs, so the economy world already
    // exists when the menu and the page are created.
    EconomyKit::EconomyWorld w;
    ProjectDebugPage* page = nullptr;

    ProjectPageWorld()
    {
        RegisterGameTypes();
        Engine::Log::SetConsoleEnabled(false);
        PXDebug::PellixDebugMenu& menu = PXDebug::DebugMenuCreatorTool::CreateDebugMenu();
        w.world.Step(3);
        page = &menu.AddPage<ProjectDebugPage>(ProjectDebugPage::PRODUCT_NAME);
    }
    ~ProjectPageWorld() override { Engine::Log::SetConsoleEnabled(true); }

    std::vector<PXDebug::PellixDebugButton*> Buttons() const
    {
        return page->GameObject().GetComponentsInChildren<PXDebug::PellixDebugButton>(true);
    }
    // Clicks the page's button as a finger would, through its UI button.
    void Press(const std::string& label) const
    {
        // The first button with the label is clicked and the function returns at once; the failure
        // below is reached only if no label matched.
        for (PXDebug::PellixDebugButton* button : Buttons())
            if (button->GetButtonText() == label)
                return button->GetButton()->OnClick().Invoke();
        // FAIL leaves only this function. The calling test goes on and its later checks run too.
        FAIL() << "no button \"" << label << "\"";
    }
};
} // namespace

TEST_F(ProjectPageWorld, TheEconomyButtonsStandBetweenForceCrashAndClearPlayerPrefs)
{
    std::vector<std::string> labels;
    for (PXDebug::PellixDebugButton* button : Buttons())
        labels.push_back(button->GetButtonText());
    // The whole list is compared, so an added, missing or moved button fails here.
    EXPECT_EQ(labels, (std::vector<std::string>{"Force Crash", "Give Money", "Offline Earnings",
                                                "Clear Player Prefs"}));
}

TEST_F(ProjectPageWorld, GiveMoneyPaysTenThousandCoinsEachPress)
{
    // A starting balance other than zero shows that the press adds and does not set: 250 + 10000 =
    // 10250.
    PXGameplay::SimpleBank::Instance()->OverrideMoney(250);
    Press("Give Money");
    EXPECT_EQ(PXGameplay::SimpleBank::Instance()->Money(), 10250);
    Press("Give Money");
    EXPECT_EQ(PXGameplay::SimpleBank::Instance()->Money(), 20250);
    w.Restart();
    EXPECT_EQ(PXGameplay::SimpleBank::Instance()->Money(), 20250) << "kept in the save store";
}

TEST_F(ProjectPageWorld, OfflineEarningsOffersTheLongestTimeAwayAtTheUpgradesRate)
{
    // This press must come before the registration below, since it tests the page while the
    // manager has no offline-earnings upgrade.
    Press("Offline Earnings"); // before the game registers the upgrade: reported, nothing opens
    EXPECT_FALSE(PXGameplay::OfflineEarningsPopUp::IsShowing());

    const auto data = Engine::Resources::Load<PXGameplay::UpgradeData>("Economy/OfflineEarnings");
    ASSERT_TRUE(data);
    PXGameplay::UpgradeManager::Instance()->RegisterOfflineEarnings(
        PXGameplay::ProjectUpgrades::OFFLINE_EARNINGS, data, 0);
    // With an empty bank, the balance at the end is exactly what the pop-up paid.
    PXGameplay::SimpleBank::Instance()->OverrideMoney(0);
    Press("Offline Earnings");
    ASSERT_TRUE(PXGameplay::OfflineEarningsPopUp::IsShowing());
    auto popUp = Engine::Object::FindObjectOfType<PXGameplay::OfflineEarningsPopUp>();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->Amount(), 1200); // 120 minutes at 10 coins a minute
    // The coins are checked after this call: continuing is what pays out the offered amount.
    popUp->OnContinueButtonPressed();
    EXPECT_EQ(PXGameplay::SimpleBank::Instance()->Money(), 1200);
}
