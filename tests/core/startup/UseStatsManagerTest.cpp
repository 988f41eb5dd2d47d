/*
 * Checks the boot, session, play and install records that the statistics keep in a store. The
 * fixture performs one boot before each test body. A test then moves the world's clock, sends
 * pause notices or records plays, and reads the getters. Rebooting saves, destroys and rebuilds
 * both objects on the same data, which separates what is stored from what lasts for one run. Two
 * tests go without the usual setup: one goes through the facade and the core access object, the
 * other gives the statistics no store.
 */
#include "core/UseStatsManager.h"
#include "core/CoreEvents.h"
#include "core/Pellix.h"
#include "core/Umbrella.h"
#include "core/save_data/SaveDataManager.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/testing/World.h"
#include "framework/FrameworkTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using PXCore::Stats::UseStatsManager;

// A store of the framework's buckets on the world's preference store, with statistics over it.
struct UseStatsFixture : ::testing::Test
{
    // Members are built before this body runs, so Boot already has a world to read from.
    UseStatsFixture()
    {
        PXCore::RegisterFrameworkTypes();
        Engine::Log::SetConsoleEnabled(false);
        Boot();
    }
    ~UseStatsFixture() override { Engine::Log::SetConsoleEnabled(true); }

    // One boot of the app: a fresh store read from the preference store, and fresh statistics.
    void Boot()
    {
        store = std::make_unique<PXCore::SaveData::SaveDataManager>();
        store->Initialise(nullptr);
        stats = std::make_unique<UseStatsManager>();
        // Initialising is what counts a boot, so every call of Boot raises the boot counters by
        // one.
        stats->Initialise(store.get());
    }
    // Ends this run as a quit does and starts the next one on the same data folder.
    void Reboot()
    {
        // The quit notice goes to the store while it is still alive. The statistics were handed a
        // raw pointer to the store, so they are destroyed before it, and the world restarts only
        // when both are gone.
        store->DoOnApplicationQuit();
        stats.reset();
        store.reset();
        world.Restart();
        Boot();
    }
    int64_t Now() { return world.Clock().EpochMilliseconds(); }

    // The order of these members matters: destruction runs backwards, so the statistics go first,
    // then the store, then the world.
    Engine::Testing::World world;
    std::unique_ptr<PXCore::SaveData::SaveDataManager> store;
    std::unique_ptr<UseStatsManager> stats;
};
} // namespace

TEST_F(UseStatsFixture, TheFirstBootRecordsTheInstallAndStartsTheVersionCountersAtZero)
{
    EXPECT_EQ(stats->GetNumberOfBoots(), 1);
    EXPECT_EQ(stats->GetNumberOfBootsThisVersion(), 0); // counted, then reset for the new version
    EXPECT_EQ(store->GetString(UseStatsManager::CURRENT_INSTALL_VERSION), "0.0.1.0");
    EXPECT_EQ(store->GetString(UseStatsManager::ORIGINAL_INSTALL_VERSION), "0.0.1.0");
    // Equality holds because the clock has not been advanced since the fixture's boot.
    EXPECT_EQ(stats->GetInstallTime(), Now());
    EXPECT_EQ(stats->GetNumberOfSessions(), 0);
    EXPECT_EQ(stats->GetSessionStartTime(), 0);
}

TEST_F(UseStatsFixture, LaterBootsOfTheSameBuildRaiseBothBootCountersAndKeepTheInstallTime)
{
    const int64_t installed = stats->GetInstallTime();
    // An hour passes before the next boot, so an install time written again at that boot would be
    // 3,600,000 ms too late.
    world.Clock().Advance(3600.0);
    Reboot();
    EXPECT_EQ(stats->GetNumberOfBoots(), 2);
    EXPECT_EQ(stats->GetNumberOfBootsThisVersion(), 1);
    Reboot();
    EXPECT_EQ(stats->GetNumberOfBoots(), 3);
    EXPECT_EQ(stats->GetNumberOfBootsThisVersion(), 2);
    EXPECT_EQ(stats->GetInstallTime(), installed);
}

TEST_F(UseStatsFixture, ANewBuildVersionStartsTheVersionCountersAgainButKeepsTheOriginal)
{
    // A resume opens one session, which gives the reboot something to keep in the total and to
    // clear in the count for this version.
    stats->DoOnApplicationPause(false);
    store->SetString(UseStatsManager::CURRENT_INSTALL_VERSION, "", "0.0.0.9");
    store->SetString(UseStatsManager::ORIGINAL_INSTALL_VERSION, "", "0.0.0.9");
    Reboot();
    EXPECT_EQ(stats->GetNumberOfBoots(), 2);
    EXPECT_EQ(stats->GetNumberOfBootsThisVersion(), 0);
    EXPECT_EQ(stats->GetNumberOfSessions(), 1);
    EXPECT_EQ(stats->GetNumberOfSessionsThisVersion(), 0);
    EXPECT_EQ(store->GetString(UseStatsManager::CURRENT_INSTALL_VERSION), "0.0.1.0");
    EXPECT_EQ(store->GetString(UseStatsManager::ORIGINAL_INSTALL_VERSION), "0.0.0.9");
}

TEST_F(UseStatsFixture, SessionsRunFromAResumeToThePauseAndAddUpTheirForegroundTime)
{
    struct Step
    {
        bool pause;
        double secondsBefore; // time passing before the notice
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        // In milliseconds, while the steps are in seconds: a step of 30.0 gives 30'000.
        int64_t accumulated;
        int32_t sessions;
    };
    const Case cases[] = {
        // Before the first resume there is no session: counting from 0 would add the whole epoch.
        {"a pause before any resume", {{true, 5.0}}, 0, 0},
        {"one session", {{false, 0.0}, {true, 30.0}}, 30'000, 1},
        {"time away is not counted", {{false, 0.0}, {true, 10.0}, {false, 100.0}, {true, 5.0}}, 15'000, 2},
        {"a session still running adds nothing yet", {{false, 0.0}, {true, 2.0}, {false, 7.0}}, 2'000, 2},
    };
    for (const Case& c : cases)
    {
        // Booting has already counted and stored values, so the store is emptied and new
        // statistics are initialised on it. Each case then starts from zero and not from the
        // sessions of the case before.
        Reboot();
        store->DeleteAll();
        stats = std::make_unique<UseStatsManager>();
        stats->Initialise(store.get());
        int64_t lastPause = 0;
        int64_t lastResume = 0;
        for (const Step& step : c.steps)
        {
            // The time passes before the notice, so it belongs to the state that the notice ends.
            // In the third case 10 s and 5 s pass in the foreground and 100 s away, which gives
            // 10'000 + 5'000 = 15'000.
            world.Clock().Advance(step.secondsBefore);
            stats->DoOnApplicationPause(step.pause);
            (step.pause ? lastPause : lastResume) = Now();
        }
        EXPECT_EQ(stats->GetAccumulativeSessionTime(), c.accumulated) << c.name;
        EXPECT_EQ(stats->GetNumberOfSessions(), c.sessions) << c.name;
        EXPECT_EQ(stats->GetNumberOfSessionsThisVersion(), c.sessions) << c.name;
        // The finish stamp follows the latest pause even when no session was open, as in the first
        // case, where the start time stays 0.
        EXPECT_EQ(stats->GetLastSessionFinishedTimeStamp(), lastPause) << c.name;
        EXPECT_EQ(stats->GetSessionStartTime(), lastResume) << c.name;
    }
}

TEST_F(UseStatsFixture, APlayCountsForThisBootAndEverAndIsAnnounced)
{
    int announced = 0;
    // The handler holds a reference to a local and the event outlives this test, so it is removed
    // below under the same key, the address of the counter.
    PXCore::Events::CoreEvents::newPlayRecorded.Add({&announced, [&] { ++announced; }});
    stats->RecordANewPlay();
    stats->RecordANewPlay();
    // Two plays fall before this boot and one after it: the count for this boot restarts and ends
    // at 1, while the stored total goes on to 3.
    Reboot();
    stats->RecordANewPlay();
    PXCore::Events::CoreEvents::newPlayRecorded.Remove(Engine::BasicDelegate::Key(&announced));

    EXPECT_EQ(announced, 3);
    EXPECT_EQ(stats->GetNumberOfPlaysThisBoot(), 1);
    EXPECT_EQ(stats->GetTotalNumberOfPlays(), 3);
}

TEST_F(UseStatsFixture, TheFacadeRecordsPlaysThroughTheStatisticsOfTheCoreAccess)
{
    EXPECT_THROW(Pellix::RecordNewPlay(), Engine::NullReferenceError); // no core access object yet
    PXCore::Umbrella::InitialiseCoreUmbrella(store.get(), nullptr, nullptr, nullptr, nullptr, nullptr, {});
    EXPECT_THROW(Pellix::RecordNewPlay(), Engine::NullReferenceError); // no statistics in it
    // The access object without statistics is dropped before one that has them is set up.
    PXCore::Umbrella::Reset();
    PXCore::Umbrella::InitialiseCoreUmbrella(store.get(), stats.get(), nullptr, nullptr, nullptr, nullptr,
                                             {});
    EXPECT_EQ(PXCore::Umbrella::Core()->GetUseStats(), stats.get());
    Pellix::RecordNewPlay();
    EXPECT_EQ(stats->GetTotalNumberOfPlays(), 1);
}

TEST_F(UseStatsFixture, WithoutAStoreEveryCountReadsZeroAndNothingFails)
{
    UseStatsManager bare;
    bare.Initialise(nullptr);
    bare.DoOnApplicationPause(false);
    bare.DoOnApplicationPause(true);
    bare.RecordANewPlay();
    EXPECT_EQ(bare.GetNumberOfBoots(), 0);
    EXPECT_EQ(bare.GetTotalNumberOfPlays(), 0);
    // This count lives in the object itself, so it works without a store, while the stored total
    // above stays 0.
    EXPECT_EQ(bare.GetNumberOfPlaysThisBoot(), 1);
    EXPECT_EQ(bare.GetInstallTime(), 0);
}
