/*
 * Checks that the static Pellix calls and the CoreAccess object pass save data on to the
 * SaveDataManager given to Umbrella. InitialiseCore has to run first, since Pellix reaches the
 * store through Umbrella's core access object. Two absences differ: with a core but no store,
 * reads give defaults and writes are dropped, while with no core the Pellix calls throw.
 */
#include "SaveStoreFixture.h"

#include "core/Pellix.h"
#include "core/Umbrella.h"
#include "engine/core/Errors.h"

using PXCore::Umbrella;
using SaveStoreTesting::SaveStoreTest;

namespace
{
using Game = BucketGameplaySubmodule;

// Sets up the core with the given store, which may be null, and leaves the other services null
// because the save calls do not need them.
void InitialiseCore(PXCore::SaveData::SaveDataManager* store)
{
    Umbrella::InitialiseCoreUmbrella(store, nullptr, nullptr, nullptr, nullptr, nullptr, {});
}
} // namespace

TEST_F(SaveStoreTest, TheFacadesForwardWithTheValueBeforeTheSubKey)
{
    InitialiseCore(&Store());
    PXCore::CoreAccess& core = *Umbrella::Core();

    // The store takes the sub-key before the value or default, so the facades have to swap the
    // two. Reading 40 back from the store itself shows that it landed under sub-key 1; sub-key 2
    // was never set and gives its default, 7.
    Pellix::SetInt(Game::SCORE_MANAGER_BEST_SCORE, 40, "1");
    EXPECT_EQ(Store().GetInt(Game::SCORE_MANAGER_BEST_SCORE, "1"), 40);
    EXPECT_EQ(core.GetInt(Game::SCORE_MANAGER_BEST_SCORE, 0, "1"), 40);
    EXPECT_EQ(Pellix::GetInt(Game::SCORE_MANAGER_BEST_SCORE, 7, "2"), 7);

    // 5000000000 does not fit 32 bits, so a facade that narrowed its argument would show up here.
    Pellix::SetLong(Game::SIMPLE_BANK_MONEY, 5000000000);
    EXPECT_EQ(*Store().GetBucketForKey(Game::SIMPLE_BANK_MONEY)->FindValue(Game::SIMPLE_BANK_MONEY),
              PXCore::SaveData::SaveValue("5000000000"));
    EXPECT_EQ(Pellix::GetLong(Game::SIMPLE_BANK_MONEY), 5000000000);

    Pellix::SetBool(Game::UPGRADE_PURCHASED, true, "speed");
    EXPECT_TRUE(Pellix::GetBool(Game::UPGRADE_PURCHASED, false, "speed"));
    Pellix::SetFloat(Game::UPGRADE_DECAY, 0.5f, "speed");
    EXPECT_EQ(Pellix::GetFloat(Game::UPGRADE_DECAY, 0.0f, "speed"), 0.5f);
    Pellix::SetString(Game::CURRENT_COSMETIC_ITEM, "gold", "saw");
    EXPECT_EQ(Pellix::GetString(Game::CURRENT_COSMETIC_ITEM, "none", "saw"), "gold");
    Pellix::SetList<std::string>(Game::UNLOCKED_ITEMS, {"a", "b"}, "saw");
    EXPECT_EQ(core.GetList<std::string>(Game::UNLOCKED_ITEMS, "saw"), (std::vector<std::string>{"a", "b"}));

    core.DeleteKey(Game::CURRENT_COSMETIC_ITEM, "saw");
    EXPECT_EQ(Pellix::GetString(Game::CURRENT_COSMETIC_ITEM, "none", "saw"), "none");

    Pellix::Save();
    EXPECT_FALSE(Store().GetBucketForKey(Game::UPGRADE_DECAY)->NeedsSaveToDisk());
    DieAndRelaunch(); // Save flushed to disk
    EXPECT_EQ(Store().GetFloat(Game::UPGRADE_DECAY, "speed"), 0.5f);
}

TEST_F(SaveStoreTest, IncrementAndSetIntCountsFromZero)
{
    InitialiseCore(&Store());
    // Unlike the Pellix setters, this call takes the sub-key before the number. It returns the new
    // total, 1 + 5 = 6 on the second call, and counts a missing value as 0, so -2 gives -2.
    EXPECT_EQ(Pellix::IncrementAndSetInt(Game::EXP_MANAGER_CURRENT_XP, {}, 1), 1);
    EXPECT_EQ(Store().GetInt(Game::EXP_MANAGER_CURRENT_XP), 1);
    EXPECT_EQ(Pellix::IncrementAndSetInt(Game::EXP_MANAGER_CURRENT_XP, {}, 5), 6);
    EXPECT_EQ(Pellix::IncrementAndSetInt(Game::UPGRADE_AFFORD_COUNT, "speed", -2), -2);
}

TEST_F(SaveStoreTest, WithoutAStoreTheCoreAccessReadsDefaultsAndIgnoresWrites)
{
    InitialiseCore(nullptr);
    PXCore::CoreAccess& core = *Umbrella::Core();
    core.SetInt(Game::EXP_MANAGER_CURRENT_XP, 3);
    core.SetLong(Game::SIMPLE_BANK_MONEY, 3);
    core.SetList<std::string>(Game::UNLOCKED_ITEMS, {"a"});
    core.SaveBucketData();
    EXPECT_EQ(core.GetInt(Game::EXP_MANAGER_CURRENT_XP, 4), 4);
    EXPECT_EQ(core.GetLong(Game::SIMPLE_BANK_MONEY, 4), 4);
    EXPECT_TRUE(core.GetBool(Game::UPGRADE_PURCHASED, true));
    EXPECT_EQ(core.GetFloat(Game::UPGRADE_DECAY, 0.5f), 0.5f);
    EXPECT_EQ(core.GetString(Game::CURRENT_COSMETIC_ITEM, "x"), "x");
    EXPECT_TRUE(core.GetList<std::string>(Game::UNLOCKED_ITEMS).empty());
    // The missing value counts as 0 and the step defaults to 1, so the call returns 1. Its write
    // is dropped, which is why the next read gives 0 again.
    EXPECT_EQ(Pellix::IncrementAndSetInt(Game::EXP_MANAGER_CURRENT_XP), 1); // and nothing kept
    EXPECT_EQ(Pellix::GetInt(Game::EXP_MANAGER_CURRENT_XP), 0);
}

TEST_F(SaveStoreTest, PellixSaveCallsNeedTheCoreAccessObject)
{
    // InitialiseCore is left out on purpose. The test needs Umbrella to hold no core access
    // object; one left behind by an earlier test would keep these calls from throwing this error.
    EXPECT_THROW(Pellix::GetInt(Game::EXP_MANAGER_CURRENT_XP), Engine::NullReferenceError);
    EXPECT_THROW(Pellix::SetInt(Game::EXP_MANAGER_CURRENT_XP, 1), Engine::NullReferenceError);
    EXPECT_THROW(Pellix::GetList<std::string>(Game::UNLOCKED_ITEMS), Engine::NullReferenceError);
    EXPECT_THROW(Pellix::Save(), Engine::NullReferenceError);
}
