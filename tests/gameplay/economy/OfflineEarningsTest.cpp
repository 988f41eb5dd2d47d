/*
 * Follows offline earnings from a stored time stamp to a pop-up and on to the bank. Configuring
 * the upgrade manager, or resuming the application, compares the clock with the stamp and opens a
 * pop-up when enough time has passed. Continuing pays the amount and moves the stamp to the
 * current time; until then the earnings stay owed. The order of set-up is therefore clock and
 * stamp first, then registration, then configuration.
 */
#include "gameplay/economy/EconomyKit.h"
#include "gameplay/economy/OfflineEarningsPopUp.h"
#include "gameplay/economy/ProjectUpgrades.h"
#include "gameplay/economy/SimpleBank.h"
#include "gameplay/economy/UpgradeManager.h"

#include "core/CoreEvents.h"
#include "core/Pellix.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using PXGameplay::OfflineEarningsPopUp;
using PXGameplay::SimpleBank;
using PXGameplay::UpgradeManager;

namespace
{
constexpr int64_t NOW = 1'700'000'000; // seconds
constexpr const char* KEY = PXGameplay::ProjectUpgrades::OFFLINE_EARNINGS;

// An offline-earnings upgrade paying `rate` coins a minute, registered and configured at NOW with
// the stored stamp `awaySeconds` before it (none: no stamp at all).
struct OfflineWorld
{
    EconomyKit::EconomyWorld w;
    std::unique_ptr<PXGameplay::UpgradeData> data;

    OfflineWorld(float rate, std::optional<int64_t> awaySeconds)
    {
        Engine::Log::SetConsoleEnabled(false);
        w.world.Clock().SetEpochMilliseconds(NOW * 1000);
        // Subtracts in 64 bits and narrows afterwards, as the stamp is a 32-bit value. The extreme
        // case passes NOW minus the smallest 32-bit value, so the result is exactly that smallest
        // value and still fits.
        if (awaySeconds)
            Pellix::SetInt("while_away_time_stamp", static_cast<int32_t>(NOW - *awaySeconds));
        // The value step is 0, so the rate is the same at each level. This object owns the data
        // and hands the manager a plain pointer.
        data = EconomyKit::LinearUpgrade(250, 250, rate, 0.0f);
        UpgradeManager::Instance()->RegisterOfflineEarnings(KEY, data.get(), 0);
        // Makes the first check for time away, so a pop-up that is due exists once the constructor
        // returns.
        UpgradeManager::Instance()->Configure(false);
    }
    // Console logging is a global switch, so it is turned back on for the tests that follow.
    ~OfflineWorld() { Engine::Log::SetConsoleEnabled(true); }

    static OfflineEarningsPopUp* PopUp()
    {
        return Engine::Object::FindObjectOfType<OfflineEarningsPopUp>().Get();
    }
    static int PopUpCount()
    {
        return static_cast<int>(Engine::Object::FindObjectsOfType<OfflineEarningsPopUp>().size());
    }
};
} // namespace

TEST(OfflineEarnings, TimeAwayAndRatesPayWholeMinutesAtTheRoundedRate)
{
    struct Case
    {
        const char* name;
        float rate;
        // None stores no stamp at all, and a negative value puts the stamp after NOW.
        std::optional<int64_t> away;
        std::optional<int64_t> paid; // none: no pop-up
    };
    // The time must exceed one minute: 60 s gives no pop-up, 61 s pays one whole minute. Three
    // hours are 10800 s, cut to 7200 s or 120 minutes, which pays 1200 at 10. The rate is rounded
    // before multiplying, with halves going to the even number, so 10 minutes at 2.5 pay 20 and
    // not 25. A negative rate still opens a pop-up, with 0 to collect.
    const Case cases[] = {
        {"first run ever", 10.0f, std::nullopt, std::nullopt},
        {"exactly a minute", 10.0f, 60, std::nullopt},
        {"61 s", 10.0f, 61, 10},
        {"three hours pay for 7200 s", 10.0f, 3 * 3600, 1200},
        {"2.5 rounds to 2", 2.5f, 600, 20},
        {"3.5 rounds to 4", 3.5f, 600, 40},
        {"a stamp in the future", 10.0f, -3600, std::nullopt},
        {"a stamp at the start of the range", 10.0f, NOW - std::numeric_limits<int32_t>::min(), 1200},
        {"a negative rate pays nothing", -7.0f, 600, 0},
        {"a rate past the range saturates", 1e30f, 600, std::numeric_limits<int64_t>::max()},
    };
    for (const Case& c : cases)
    {
        OfflineWorld o(c.rate, c.away);
        OfflineEarningsPopUp* popUp = OfflineWorld::PopUp();
        // Asserted first, so that the amount is compared only when the case has one.
        ASSERT_EQ(popUp != nullptr, c.paid.has_value()) << c.name;
        EXPECT_EQ(OfflineEarningsPopUp::IsShowing(), c.paid.has_value()) << c.name;
        if (popUp)
        {
            EXPECT_EQ(popUp->Amount(), *c.paid) << c.name;
        }
    }
}

TEST(OfflineEarnings, ContinuePaysOnceShowsTheAmountAndRestartsTheClock)
{
    OfflineWorld o(10.0f, 3 * 3600);
    OfflineEarningsPopUp* popUp = OfflineWorld::PopUp();
    ASSERT_NE(popUp, nullptr);
    const Engine::Text* amount =
        popUp->Transform().Find("Panel")->Find("Amount")->GameObject().GetComponent<Engine::Text>();
    EXPECT_EQ(amount->GetText(), "$1,200");
    // Moves the clock while the pop-up is open. The new stamp must be NOW + 5, which shows that it
    // is taken on continuing and not when the pop-up opened.
    o.w.world.Clock().Advance(5.0);
    popUp->OnContinueButtonPressed();
    popUp->OnContinueButtonPressed(); // a second tap during the outro
    EXPECT_EQ(SimpleBank::Instance()->Money(), 1200);
    EXPECT_FALSE(OfflineEarningsPopUp::IsShowing());
    EXPECT_EQ(Pellix::GetInt("while_away_time_stamp"), NOW + 5);
    // The showing flag is cleared as soon as the button is pressed, but the object stays until its
    // outro has run over these steps.
    o.w.world.Step(60);
    EXPECT_EQ(OfflineWorld::PopUp(), nullptr); // closed through its outro
}

TEST(OfflineEarnings, ResumingTwiceWhileThePopUpIsOpenShowsOnePopUp)
{
    OfflineWorld o(10.0f, 600);
    ASSERT_EQ(OfflineWorld::PopUpCount(), 1);
    // False means resumed. The stamp is still 600 s old, so each resume would qualify for a pop-up
    // of its own if none were open.
    PXCore::Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(false);
    PXCore::Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(false);
    EXPECT_EQ(OfflineWorld::PopUpCount(), 1);
}

TEST(OfflineEarnings, PauseStampsTheClockAndAResumeAfterTimeAwayOffersItsEarnings)
{
    OfflineWorld o(10.0f, std::nullopt);
    PXCore::Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(true);
    EXPECT_EQ(Pellix::GetInt("while_away_time_stamp"), NOW);
    // Thirty minutes at 10 a minute make the 300 expected below.
    o.w.world.Clock().Advance(30 * 60);
    PXCore::Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(false);
    ASSERT_NE(OfflineWorld::PopUp(), nullptr);
    EXPECT_EQ(OfflineWorld::PopUp()->Amount(), 300);
}

TEST(OfflineEarnings, APopUpDestroyedWithoutContinueLetsTheNextCheckOfferTheEarningsAgain)
{
    OfflineWorld o(10.0f, 600);
    ASSERT_NE(OfflineWorld::PopUp(), nullptr);
    // Nobody continued, so nothing is paid and the stamp stays. The showing flag has to be cleared
    // on destruction as well, or the next check could take the pop-up for still open.
    Engine::Object::DestroyImmediate(&OfflineWorld::PopUp()->GameObject()); // its scene went
    EXPECT_FALSE(OfflineEarningsPopUp::IsShowing());
    EXPECT_EQ(Pellix::GetInt("while_away_time_stamp"), NOW - 600); // still owed
    EXPECT_EQ(SimpleBank::Instance()->Money(), 0);
    PXCore::Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(false);
    ASSERT_NE(OfflineWorld::PopUp(), nullptr);
    EXPECT_EQ(OfflineWorld::PopUp()->Amount(), 100);
}

TEST(OfflineEarnings, NothingHappensBeforeConfigure)
{
    EconomyKit::EconomyWorld w;
    auto data = EconomyKit::LinearUpgrade(250, 250, 10.0f, 0.0f);
    Pellix::SetInt("while_away_time_stamp", 1);
    // Registration alone starts nothing: before Configure a resume does not open a pop-up and a
    // pause does not overwrite the stamp of 1.
    UpgradeManager::Instance()->RegisterOfflineEarnings(KEY, data.get(), 0);
    PXCore::Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(false);
    PXCore::Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(true);
    EXPECT_EQ(Engine::Object::FindObjectOfType<OfflineEarningsPopUp>().Get(), nullptr);
    EXPECT_EQ(Pellix::GetInt("while_away_time_stamp"), 1);
}
