/*
 * These tests drive the real experience and level-progress managers inside a simulated engine
 * world and check what they count, announce and store. XP given to a manager moves its level and
 * XP, the static events carry the changes to a small listener object, and the test compares both
 * sides with the expected numbers. Settings and progress go through a save store that the fixture
 * publishes before any manager is made. The restart tests depend on a fixed order: save, release
 * the store, restart the world, publish a new store, and only then read back.
 */
#include "gameplay/progress/Experience.h"
#include "gameplay/progress/ExperienceManager.h"
#include "gameplay/progress/GameProgressManager.h"
#include "gameplay/progress/ProgressKit.h"

#include "core/Pellix.h"
#include "core/save_data/BucketGameplaySubmodule.h"
#include "engine/testing/World.h"
#include "framework/FrameworkTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using PXGameplay::ExperienceManager;
using PXGameplay::GameProgressManager;

// Members are built in the order they are written, and that order matters: the types are
// registered before the world exists, and the world exists before the store is published in it.
// Destruction runs the other way round.
struct ProgressWorld : ::testing::Test
{
    // The comma expression runs the registration and then yields true, which lets the call take
    // its place in the member order ahead of the world.
    bool registered = (PXCore::RegisterFrameworkTypes(), true);
    Engine::Testing::World world{0.01};
    std::unique_ptr<PXCore::SaveData::SaveDataManager> store = ProgressKit::Publish();
    // Three entries make levels 0 to 2. The reward announced on a level-up is that of the entry
    // reached, so arriving at level 1 announces 11 and not 7.
    std::unique_ptr<PXGameplay::ExpData> table = ProgressKit::Table({{100, 7}, {250, 11}, {500, 13}});
};

// What the manager announced.
struct Announcements
{
    std::vector<std::pair<int32_t, int32_t>> levelUps;
    std::vector<float> fractions;
    void OnLevelUp(int32_t level, int32_t reward) { levelUps.emplace_back(level, reward); }
    void OnXPChanged(float fraction) { fractions.push_back(fraction); }
    // The events are static and hold this object's address, so a listener must stay where it was
    // built. The destructor removes the same object and method pairs, otherwise the next case
    // would call into a dead listener.
    Announcements()
    {
        ExperienceManager::LevelUp.Add({this, &Announcements::OnLevelUp});
        ExperienceManager::XPChanged.Add({this, &Announcements::OnXPChanged});
    }
    ~Announcements()
    {
        ExperienceManager::LevelUp.Remove({this, &Announcements::OnLevelUp});
        ExperienceManager::XPChanged.Remove({this, &Announcements::OnXPChanged});
    }
};

TEST_F(ProgressWorld, AGiftOverTheFirstThresholdGainsALevelWithItsRewardInBothTableKinds)
{
    struct Case
    {
        bool accumulative;
        int32_t xpAfter;
        float fraction;
    };
    // With totals, 120 XP stays 120 and the bar covers 100 to 250, giving 20 / 150. Otherwise the
    // 100 is spent, 20 remains, and the bar covers 0 to 250, giving 20 / 250.
    const Case cases[] = {
        {true, 120, (120.0f - 100.0f) / (250.0f - 100.0f)}, // thresholds are totals
        {false, 20, 20.0f / 250.0f},                        // the surplus carries into the next level
    };
    for (const Case& c : cases)
    {
        ExperienceManager& manager = ProgressKit::MakeExperience(*table, c.accumulative, false);
        // Subscribed after the manager is switched on, so the single fraction expected below can
        // only come from the gift.
        Announcements heard;
        manager.GiveXP(120);
        EXPECT_EQ(manager.Level(), 1) << c.accumulative;
        EXPECT_EQ(manager.CurrentXP(), c.xpAfter) << c.accumulative;
        EXPECT_EQ(heard.levelUps, (std::vector<std::pair<int32_t, int32_t>>{{1, 11}})) << c.accumulative;
        ASSERT_EQ(heard.fractions.size(), 1u);
        EXPECT_NEAR(heard.fractions[0], c.fraction, 1e-6f) << c.accumulative;
        Engine::Object::DestroyImmediate(&manager.GameObject());
    }
}

TEST_F(ProgressWorld, OneLevelAGiftAndTheTopLevelTakesNoMoreXP)
{
    ExperienceManager& manager = ProgressKit::MakeExperience(*table, true, false);
    Announcements heard;
    manager.GiveXP(600); // past two thresholds: still one level
    EXPECT_EQ(manager.Level(), 1);
    // The 600 XP already held is above the second threshold of 250, so a gift of nothing is enough
    // to trigger the next check and reach level 2.
    manager.GiveXP(0); // the next gift, even of nothing, gains the next
    EXPECT_EQ(manager.Level(), 2);
    EXPECT_EQ(manager.MaxLevel(), 3);

    // Level 2 is the last entry: XP stops there, nothing is announced again and the bar is full.
    manager.GiveXP(1000);
    EXPECT_EQ(manager.Level(), 2);
    // The 1000 is dropped whole: XP stays at 600 and does not become 1600.
    EXPECT_EQ(manager.CurrentXP(), 600);
    EXPECT_EQ(heard.levelUps, (std::vector<std::pair<int32_t, int32_t>>{{1, 11}, {2, 13}}));
    ASSERT_EQ(heard.fractions.size(), 3u);
    EXPECT_FLOAT_EQ(heard.fractions.back(), 1.0f);
    // A fraction over an empty threshold range would be infinite or not a number, and the bar
    // could not show it.
    EXPECT_TRUE(std::isfinite(manager.CurrentXPNormalized()));
}

TEST_F(ProgressWorld, LevelAndXPSurviveARestartOnlyWhenSavedBetweenBoots)
{
    for (const bool save : {true, false})
    {
        ExperienceManager& manager = ProgressKit::MakeExperience(*table, true, save);
        manager.GiveXP(130);
        // The store has to write before it is released, and a new one must be published before the
        // second manager is made, because that manager takes its start values from it.
        store->Save();
        store.reset();
        world.Restart();
        store = ProgressKit::Publish();
        ExperienceManager& again = ProgressKit::MakeExperience(*table, true, save);
        // 130 XP passes the first threshold of 100, so a saved run comes back at level 1 with its
        // total of 130, while an unsaved one starts from nothing.
        EXPECT_EQ(again.Level(), save ? 1 : 0) << save;
        EXPECT_EQ(again.CurrentXP(), save ? 130 : 0) << save;
        // Clears what the saving pass stored, so the second pass does not begin with level 1 and
        // 130 XP already in the keys.
        Pellix::SetInt(BucketGameplaySubmodule::EXP_MANAGER_CURRENT_LEVEL, 0);
        Pellix::SetInt(BucketGameplaySubmodule::EXP_MANAGER_CURRENT_XP, 0);
        Engine::Object::DestroyImmediate(&again.GameObject());
    }
}

TEST_F(ProgressWorld, AStoredLevelOutsideTheTableIsClampedIntoIt)
{
    struct Case
    {
        int32_t stored, level;
    };
    // The last valid level is 2, so 3 is the nearest value that is too high and 9 a distant one; a
    // negative level comes up to 0. Only the level is corrected, as the stored 300 XP stays as it
    // is.
    const Case cases[] = {{9, 2}, {3, 2}, {-4, 0}};
    for (const Case& c : cases)
    {
        Pellix::SetInt(BucketGameplaySubmodule::EXP_MANAGER_CURRENT_LEVEL, c.stored);
        Pellix::SetInt(BucketGameplaySubmodule::EXP_MANAGER_CURRENT_XP, 300);
        ExperienceManager& manager = ProgressKit::MakeExperience(*table, true, true);
        EXPECT_EQ(manager.Level(), c.level) << c.stored;
        EXPECT_EQ(manager.CurrentXP(), 300) << c.stored;
        EXPECT_TRUE(std::isfinite(manager.CurrentXPNormalized())) << c.stored;
        Engine::Object::DestroyImmediate(&manager.GameObject());
    }
}

TEST_F(ProgressWorld, AnEmptyTableHoldsLevelZeroWithAFullBar)
{
    // The manager's setup takes the table by address, so the table is held in a local that lasts
    // as long as the test uses the manager.
    auto empty = ProgressKit::Table({});
    ExperienceManager& manager = ProgressKit::MakeExperience(*empty, true, false);
    manager.GiveXP(50);
    EXPECT_EQ(manager.Level(), 0);
    EXPECT_EQ(manager.CurrentXP(), 0);
    EXPECT_FLOAT_EQ(manager.CurrentXPNormalized(), 1.0f);
}

// The level-progress counts, on one object as the boot scene holds them.
struct LevelCounts
{
    int32_t completed = 0;
    void OnCompleted() { ++completed; }
    // The listener list is reached through static functions, so this pair of calls must match
    // exactly to leave no dead entry for the next case.
    LevelCounts() { GameProgressManager::AddLevelCompletedListener({this, &LevelCounts::OnCompleted}); }
    ~LevelCounts() { GameProgressManager::RemoveLevelCompletedListener({this, &LevelCounts::OnCompleted}); }
};

TEST_F(ProgressWorld, StagesCompleteALevelOfTheirSizeAndASizeOfZeroOnlyCounts)
{
    struct Case
    {
        int32_t levelSize;
        std::vector<bool> completes;
        int32_t stageAfter, levelAfter, levelEvents;
    };
    // With a size of 3 the third stage completes the level, the stage returns to 0 and one event
    // is sent. With 0 or a negative size no stage count can complete a level, so the stage just
    // keeps rising.
    const Case cases[] = {
        {3, {false, false, true}, 0, 1, 1},
        {0, {false, false, false}, 3, 0, 0},
        {-1, {false, false}, 2, 0, 0},
    };
    for (const Case& c : cases)
    {
        Engine::Ref<GameProgressManager> progress = GameProgressManager::Instance();
        // The same manager serves all the cases, so the counts left by the previous one have to be
        // set back before listening starts.
        progress->OverrideStage(0);
        progress->OverrideLevel(0);
        LevelCounts heard;
        std::vector<bool> completes;
        for (size_t i = 0; i < c.completes.size(); ++i)
            completes.push_back(progress->CompleteStage(c.levelSize, 999));
        EXPECT_EQ(completes, c.completes) << c.levelSize;
        EXPECT_EQ(GameProgressManager::CurrentStage(), c.stageAfter) << c.levelSize;
        EXPECT_EQ(GameProgressManager::CurrentLevel(), c.levelAfter) << c.levelSize;
        EXPECT_EQ(heard.completed, c.levelEvents) << c.levelSize;
        // The stored keys must agree with the counts held by the manager, without an explicit
        // save.
        EXPECT_EQ(Pellix::GetInt(BucketGameplaySubmodule::PROGRESS_MANAGER_STAGE), c.stageAfter);
        EXPECT_EQ(Pellix::GetInt(BucketGameplaySubmodule::PROGRESS_MANAGER_LEVEL), c.levelAfter);
    }
}

TEST_F(ProgressWorld, LevelProgressReadsBackAfterARestart)
{
    // A level of one stage is complete at once, giving level 1 and stage 0. The next call finishes
    // the first of two stages, so the stage is 1 and the level stays 1.
    GameProgressManager::Instance()->CompleteStage(1, 0);
    GameProgressManager::Instance()->CompleteStage(2, 0);
    store->Save();
    store.reset();
    world.Restart();
    store = ProgressKit::Publish();
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 1);
    EXPECT_EQ(GameProgressManager::CurrentStage(), 1);
}
} // namespace
