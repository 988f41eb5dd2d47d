/*
 * Plays whole game runs on a test engine and checks the statistics bucket they leave in the stored
 * preferences. A run loads the first scene, steps 30 frames and sends the quit notice; the world
 * is then restarted and the bucket read back. Tests differ in what is stored beforehand and in how
 * many runs they play.
 */
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "game/screens/StartScreen.h"
#include "user_interface/ScreenManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"
#include "testing/StoredForm.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace
{
// `world` is built before the constructor body runs and destroyed after the destructor body, so
// types are registered on an existing world and console logging is back on during its teardown.
struct BootStatsScenario : ::testing::Test
{
    BootStatsScenario()
    {
        PXCore::RegisterFrameworkTypes();
        RegisterGameTypes();
        Engine::Log::SetConsoleEnabled(false);
    }
    ~BootStatsScenario() override { Engine::Log::SetConsoleEnabled(true); }

    // What `stumpcut --frames 30` does: the first scene, 30 frames, then the quit notices.
    void PlayOneRun()
    {
        Engine::SceneManager::LoadSceneNow(Engine::SceneManager::FirstSceneName());
        world.Step(30);
        auto screens = PXUserInterface::ScreenManager::Instance();
        // A failed ASSERT leaves only this helper: the quit notice is skipped, but the calling
        // test carries on.
        ASSERT_TRUE(screens);
        EXPECT_TRUE(screens->GetCurrentScreen().As<StartScreen>());
        Engine::Application::NotifyQuit();
    }

    // The statistics bucket as the last run left it on disk.
    nlohmann::json StoredStatistics()
    {
        world.Restart();
        // The stored text is a JSON wrapper whose fields are checked here; BucketValues takes the
        // same raw text and returns the values inside.
        const nlohmann::json wrapper = nlohmann::json::parse(Engine::Prefs::GetString("BUCKET_USE_STATS"));
        EXPECT_EQ(wrapper.at("version"), "0.0.1.0");
        EXPECT_EQ(wrapper.at("compressed"), true);
        return StoredForm::BucketValues(Engine::Prefs::GetString("BUCKET_USE_STATS"));
    }

    Engine::Testing::World world;
};
} // namespace

TEST_F(BootStatsScenario, TwoRunsOfTheGameLeaveTwoBootsInTheStoredStatisticsBucket)
{
    PlayOneRun();
    // The second run has to begin from what the first one stored, as a new start of the game
    // would.
    world.Restart();
    PlayOneRun();
    const nlohmann::json inner = StoredStatistics();

    EXPECT_EQ(inner.at("stats_boot_count"), 2);
    EXPECT_EQ(inner.at("stats_boot_count_this_version"), 1);
    EXPECT_EQ(inner.at("current_install_version"), "0.0.1.0");
    EXPECT_EQ(inner.at("original_install_version"), "0.0.1.0");
    // A long is kept as its decimal text.
    EXPECT_EQ(inner.at("stats_install_time"), std::to_string(world.Clock().EpochMilliseconds()));
}

TEST_F(BootStatsScenario, ARunThatBootsAndQuitsCountsItsSessionAndItsTimeInFront)
{
    PlayOneRun();
    const nlohmann::json inner = StoredStatistics();
    EXPECT_EQ(inner.at("stats_session_count"), 1);
    EXPECT_EQ(inner.at("stats_session_count_this_version"), 1);
    // From the first frame (17 ms on the manual clock) to the quit after 30 frames (500 ms).
    EXPECT_EQ(inner.at("accumulative_session_time"), "483");
    // StoredStatistics has restarted the world by now, so a fresh manual clock supplies the
    // starting time, and the 30 frames add 500 ms.
    EXPECT_EQ(inner.at("stats_session_finished_time_stamp"),
              std::to_string(Engine::ManualClock().EpochMilliseconds() + 500));
}

TEST_F(BootStatsScenario, AStoredStatisticOfTheWrongKindIsKeptAsideAndTheGameStillStarts)
{
    struct Case
    {
        const char* stored; // the bucket's plain stored form
        int bootCount;      // after the run
    };
    // A boot count that is text, a fraction or above the 32-bit limit of 2147483647 is dropped, so
    // the run counts from 0 to 1. In the last case only the version is of the wrong kind, so the
    // good count goes from 3 to 4.
    const Case cases[] = {
        {R"({"stats_boot_count":"3"})", 1},
        {R"({"stats_boot_count":2.5})", 1},
        {R"({"stats_boot_count":3000000000})", 1},
        {R"({"current_install_version":5,"stats_boot_count":3})", 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        // Clears what the previous case stored, including its set-aside values. Saving before the
        // restart lets the new start find the text.
        Engine::Prefs::DeleteAll();
        Engine::Prefs::SetString("BUCKET_USE_STATS", c.stored);
        Engine::Prefs::Save();
        world.Restart();

        PlayOneRun(); // the start screen comes
        const nlohmann::json inner = StoredStatistics();
        EXPECT_EQ(inner.at("stats_boot_count"), c.bootCount);
        EXPECT_EQ(inner.at("current_install_version"), "0.0.1.0");
        const nlohmann::json kept =
            nlohmann::json::parse(Engine::Prefs::GetString("BUCKET_USE_STATS_unreadable"));
        // Only the bad value may be set aside, under its own key: the last case keeps
        // current_install_version with 5 and not the boot count. ASSERT is needed because begin()
        // is read next.
        ASSERT_EQ(kept.size(), 1u) << kept;
        EXPECT_EQ(kept.begin().value(), nlohmann::json::parse(c.stored).at(kept.begin().key()));
    }
}
