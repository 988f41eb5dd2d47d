/*
 * Drives SaveDataManager through its cycle: buckets claim keys, values are set and read in memory,
 * save points write the changed buckets to Engine::Prefs, and a relaunch reads them back. A value
 * is addressed by a registered key and an optional sub-key, joined to name it inside the bucket
 * that owns the key. Each bucket has a preference entry under its own bucket key, and
 * NeedsSaveToDisk tells whether it has changes still to be written. After SaveAndRelaunch or
 * DieAndRelaunch the tests call Store() again instead of using a reference they held before.
 */
#include "SaveStoreFixture.h"

#include "core/save_data/BucketAudio.h"
#include "core/save_data/BucketDebug.h"
#include "core/save_data/BucketDevice.h"
#include "core/save_data/BucketHaptic.h"
#include "core/save_data/BucketUseStats.h"
#include "engine/core/Errors.h"

#include <cmath>
#include <limits>

using PXCore::SaveData::BucketBase;
using PXCore::SaveData::SaveDataManager;
using PXCore::SaveData::SaveValue;
using SaveStoreTesting::SaveStoreTest;

namespace
{
using Game = BucketGameplaySubmodule;

// Claims vendor_id, which the framework's device bucket registers first, next to a key of its own,
// so that Initialise meets a duplicate when it adds this bucket.
class DuplicateKeyBucket : public BucketBase
{
public:
    std::string_view GetBucketKey() const override { return "BUCKET_DUPLICATE"; }
    void AddKeys(PXCore::SaveData::KeyBucketDict& keyBucketDict) override
    {
        RegisterKeys(keyBucketDict, {"own_key", PXCore::SaveData::BucketDevice::VENDOR_ID});
    }
};

// A bucket with a single key, where the test chooses both names. It keeps the bare pointers, so
// the strings must outlive the bucket; the callers here pass literals or constants.
class NamedBucket : public BucketBase
{
public:
    NamedBucket(const char* bucketKey, const char* key) : m_bucketKey(bucketKey), m_key(key) {}
    std::string_view GetBucketKey() const override { return m_bucketKey; }
    void AddKeys(PXCore::SaveData::KeyBucketDict& keyBucketDict) override
    {
        RegisterKeys(keyBucketDict, {m_key});
    }

private:
    const char* m_bucketKey;
    const char* m_key;
};

// Creates one bucket of each listed type in the listed order, since a fold over the comma operator
// runs left to right. Ownership passes to the caller's vector.
template <class... Buckets> class DelegateOf : public SaveDataManager::IDelegate
{
public:
    void CreateProjectBuckets(std::vector<std::unique_ptr<BucketBase>>& bucketsToAdd) override
    {
        (bucketsToAdd.push_back(std::make_unique<Buckets>()), ...);
    }
};
} // namespace

TEST_F(SaveStoreTest, BucketsAreCreatedInOrderWithTheirKeysRegistered)
{
    std::vector<std::string> order;
    for (const auto& bucket : Store().GetBuckets())
        order.emplace_back(bucket->GetBucketKey());
    // The five framework buckets come first and the two project buckets last. The order is part of
    // the contract, so the whole list is compared and not just its members.
    EXPECT_EQ(order, (std::vector<std::string>{"BUCKET_DEVICE", "BUCKET_USE_STATS", "BUCKET_DEBUG", "Audio",
                                               "BUCKET_HAPTIC_MANAGER", "BUCKET_GAMEPLAYSUBMODULE",
                                               "BUCKET_GAMEPLAY"}));
    const std::pair<const char*, const char*> owners[] = {
        {"vendor_id", "BUCKET_DEVICE"},
        {"stats_boot_count", "BUCKET_USE_STATS"},
        {"original_install_version", "BUCKET_USE_STATS"},
        {"debugger_settings", "BUCKET_DEBUG"},
        {"SFX_ENABLED", "Audio"},
        {"haptic_enabled", "BUCKET_HAPTIC_MANAGER"},
        {"upgrade_unafford_cost", "BUCKET_GAMEPLAYSUBMODULE"},
        {"upgrade_decay", "BUCKET_GAMEPLAYSUBMODULE"},
        {"sample_ley", "BUCKET_GAMEPLAY"},
    };
    for (const auto& [key, bucketKey] : owners)
    {
        BucketBase* bucket = Store().GetBucketForKey(key);
        ASSERT_NE(bucket, nullptr) << key;
        EXPECT_EQ(bucket->GetBucketKey(), bucketKey) << key;
    }
    EXPECT_EQ(Store().GetBucketForKey("upgrade_decayspeed"), nullptr); // a full key is not a registered one
}

TEST_F(SaveStoreTest, WithoutADelegateOnlyTheFrameworkBucketsExist)
{
    SaveDataManager store;
    store.Initialise(nullptr);
    EXPECT_EQ(store.GetBuckets().size(), 5u);
    EXPECT_EQ(store.GetBucketForKey(Game::UPGRADE_DECAY), nullptr);
}

TEST_F(SaveStoreTest, AKeyRegisteredByTwoBucketsStopsTheStart)
{
    DelegateOf<DuplicateKeyBucket> duplicate;
    SaveDataManager store;
    // A try block is used instead of EXPECT_THROW because the message is checked too: it must name
    // the key that clashed.
    try
    {
        store.Initialise(&duplicate);
        FAIL() << "expected an error";
    }
    catch (const Engine::InvalidOperationError& error)
    {
        EXPECT_NE(std::string(error.what()).find("vendor_id"), std::string::npos) << error.what();
    }
}

TEST_F(SaveStoreTest, ABucketKeyTakenAlreadyKeepsTheFirstBucketUnlessReplacing)
{
    SaveDataManager& store = Store();
    // This value gives the last read something to lose: after the replacement current_xp has no
    // owner, so it reads as the passed default, -1, and not as 3.
    store.SetInt("current_xp", {}, 3);
    BucketBase* original = store.GetBucketByStorageKey(Game::BUCKET_KEY);

    // Without replacing, the call leaves the list and the lookup as they were, although other_key
    // itself was free.
    store.AddBucket(std::make_unique<NamedBucket>(Game::BUCKET_KEY, "other_key"), false);
    EXPECT_EQ(store.GetBucketByStorageKey(Game::BUCKET_KEY), original);
    EXPECT_EQ(store.GetBuckets().size(), 7u);

    // The replacement goes to the end of the list, owns the bucket key, and the old bucket's keys go
    // with the old bucket.
    store.AddBucket(std::make_unique<NamedBucket>(Game::BUCKET_KEY, "other_key"), true);
    ASSERT_EQ(store.GetBuckets().size(), 7u);
    BucketBase* replacement = store.GetBuckets().back().get();
    EXPECT_EQ(store.GetBucketByStorageKey(Game::BUCKET_KEY), replacement);
    EXPECT_EQ(store.GetBucketForKey("other_key"), replacement);
    EXPECT_EQ(store.GetBucketForKey("current_xp"), nullptr);
    EXPECT_EQ(store.GetInt("current_xp", {}, -1), -1);
}

TEST_F(SaveStoreTest, ABucketAddedLaterLoadsWhatItStoredBefore)
{
    Store().AddBucket(std::make_unique<NamedBucket>("BUCKET_LATE", "late_key"), false);
    Store().SetString("late_key", "x", "kept");
    // The relaunched store has no BUCKET_LATE, so late_key is unregistered and reads as its
    // default. The saved entry stays in the preference store meanwhile, and AddBucket loads it
    // once the bucket is back.
    SaveAndRelaunch();
    EXPECT_EQ(Store().GetString("late_key", "x", "none"), "none");
    Store().AddBucket(std::make_unique<NamedBucket>("BUCKET_LATE", "late_key"), false);
    EXPECT_EQ(Store().GetString("late_key", "x", "none"), "kept");
}

TEST_F(SaveStoreTest, AFreshStoreReadsEveryDefault)
{
    SaveDataManager& store = Store();
    EXPECT_EQ(store.GetInt(Game::SCORE_MANAGER_BEST_SCORE, "0", 17), 17);
    EXPECT_EQ(store.GetLong(Game::SIMPLE_BANK_MONEY, {}, 5000000000), 5000000000);
    EXPECT_TRUE(store.GetBool(Game::UPGRADE_PURCHASED, "speed", true));
    EXPECT_FALSE(store.GetBool(Game::UPGRADE_PURCHASED, "speed", false));
    EXPECT_EQ(store.GetFloat(Game::UPGRADE_DECAY, "speed", 0.75f), 0.75f);
    EXPECT_EQ(store.GetString(Game::CURRENT_COSMETIC_ITEM, "saw", "classic"), "classic");
    EXPECT_TRUE(store.GetList<std::string>(Game::UNLOCKED_ITEMS, "saw").empty());
    // Reading a default must not store it: a bucket marked as changed here would be written at the
    // next save point for nothing.
    for (const auto& bucket : store.GetBuckets())
        EXPECT_FALSE(bucket->NeedsSaveToDisk()) << bucket->GetBucketKey();
}

TEST_F(SaveStoreTest, ValuesReadBackWithTheirTypesAfterARelaunch)
{
    SaveDataManager& store = Store();
    store.SetInt(Game::EXP_MANAGER_CURRENT_XP, {}, 5);
    store.SetInt(Game::SCORE_MANAGER_BEST_SCORE, "0", std::numeric_limits<int32_t>::min());
    store.SetInt(Game::SCORE_MANAGER_BEST_SCORE, "1", std::numeric_limits<int32_t>::max());
    store.SetFloat(Game::UPGRADE_DECAY, "speed", 0.5f);
    store.SetFloat(Game::UPGRADE_DECAY, "tiny", 1e-12f);
    // One third has no finite binary form, so it comes back equal only if enough digits were
    // written; nine significant digits are enough for a float.
    store.SetFloat(Game::UPGRADE_DECAY, "third", 1.0f / 3.0f);
    store.SetLong(Game::SIMPLE_BANK_MONEY, {}, 9007199254740993); // not exact as a double
    store.SetLong(Game::SIMPLE_BANK_MONEY, "debt", -5000000000);
    store.SetBool(Game::UPGRADE_PURCHASED, "speed", true);
    store.SetString(Game::CURRENT_COSMETIC_ITEM, "saw", "gold \"edition\" \xE2\x82\xAC\n");
    SaveAndRelaunch();

    SaveDataManager& reloaded = Store();
    EXPECT_EQ(reloaded.GetInt(Game::EXP_MANAGER_CURRENT_XP), 5);
    EXPECT_EQ(reloaded.GetInt(Game::SCORE_MANAGER_BEST_SCORE, "0", 1), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(reloaded.GetInt(Game::SCORE_MANAGER_BEST_SCORE, "1", 1), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(reloaded.GetFloat(Game::UPGRADE_DECAY, "speed"), 0.5f);
    EXPECT_EQ(reloaded.GetFloat(Game::UPGRADE_DECAY, "tiny"), 1e-12f);
    EXPECT_EQ(reloaded.GetFloat(Game::UPGRADE_DECAY, "third"), 1.0f / 3.0f);
    EXPECT_EQ(reloaded.GetLong(Game::SIMPLE_BANK_MONEY), 9007199254740993);
    EXPECT_EQ(reloaded.GetLong(Game::SIMPLE_BANK_MONEY, "debt"), -5000000000);
    EXPECT_TRUE(reloaded.GetBool(Game::UPGRADE_PURCHASED, "speed"));
    EXPECT_EQ(reloaded.GetString(Game::CURRENT_COSMETIC_ITEM, "saw"), "gold \"edition\" \xE2\x82\xAC\n");

    // What came back from disk has the kinds the writes made.
    const BucketBase* bucket = reloaded.GetBucketByStorageKey(Game::BUCKET_KEY);
    // FindValue takes the joined name, and the join has no separator: upgrade_decay and tiny make
    // upgrade_decaytiny. Two pairs that join to the same text in one bucket would therefore name
    // the same value.
    EXPECT_EQ(bucket->FindValue("current_xp")->GetKind(), SaveValue::Kind::Int);
    EXPECT_EQ(bucket->FindValue("upgrade_decaytiny")->GetKind(), SaveValue::Kind::Float);
    // Longs are kept as decimal text, so 2^53 + 1 keeps its last digit. Through a double it would
    // come back as 9007199254740992.
    EXPECT_EQ(*bucket->FindValue("simple_bank_money"), SaveValue("9007199254740993"));
    EXPECT_EQ(*bucket->FindValue("upgrade_purchasedspeed"), SaveValue(1));
}

TEST_F(SaveStoreTest, BoolsAreTheIntOne)
{
    SaveDataManager& store = Store();
    store.SetBool(PXCore::SaveData::BucketHaptic::HAPTIC_ENABLED, {}, false);
    EXPECT_EQ(*store.GetBucketForKey("haptic_enabled")->FindValue("haptic_enabled"), SaveValue(0));
    // Truth means equal to 1, not non-zero: 2 reads as false, although the default passed to the
    // read is true.
    store.SetInt(PXCore::SaveData::BucketHaptic::HAPTIC_ENABLED, {}, 2);
    EXPECT_FALSE(store.GetBool("haptic_enabled", {}, true));
    store.SetInt(PXCore::SaveData::BucketHaptic::HAPTIC_ENABLED, {}, 1);
    EXPECT_TRUE(store.GetBool("haptic_enabled", {}, false));
}

TEST_F(SaveStoreTest, ReadsOfAnotherKindFollowTheirRules)
{
    SaveDataManager& store = Store();
    // Int and bool reads throw on text even when it looks like a number, while a float read
    // accepts it if it parses.
    store.SetString(Game::EXP_MANAGER_CURRENT_XP, {}, "12");
    EXPECT_THROW(store.GetInt(Game::EXP_MANAGER_CURRENT_XP), Engine::InvalidOperationError);
    EXPECT_THROW(store.GetBool(Game::EXP_MANAGER_CURRENT_XP), Engine::InvalidOperationError);
    EXPECT_EQ(store.GetFloat(Game::EXP_MANAGER_CURRENT_XP), 12.0f); // numeric text is a number
    store.SetString(Game::EXP_MANAGER_CURRENT_XP, {}, "twelve");
    EXPECT_THROW(store.GetFloat(Game::EXP_MANAGER_CURRENT_XP), Engine::InvalidOperationError);

    // The other direction: a stored int satisfies a float read, is an error for a string read, and
    // makes a long read return its default, since a long is kept as text.
    store.SetInt(Game::CURRENT_COSMETIC_ITEM, {}, 3);
    EXPECT_THROW(store.GetString(Game::CURRENT_COSMETIC_ITEM), Engine::InvalidOperationError);
    EXPECT_EQ(store.GetFloat(Game::CURRENT_COSMETIC_ITEM), 3.0f);
    EXPECT_EQ(store.GetLong(Game::CURRENT_COSMETIC_ITEM, {}, 8), 8); // a long key holding no text

    // A failed parse gives 0 and not the default 8, so the default covers missing text but not bad
    // text. White space around the digits and a leading plus sign are accepted.
    store.SetString(Game::SIMPLE_BANK_MONEY, {}, "lots");
    EXPECT_EQ(store.GetLong(Game::SIMPLE_BANK_MONEY, {}, 8), 0); // text that does not parse
    store.SetString(Game::SIMPLE_BANK_MONEY, {}, " +42 ");
    EXPECT_EQ(store.GetLong(Game::SIMPLE_BANK_MONEY, {}, 8), 42);

    // A stored null counts as present, so the read gives an empty string and not the passed
    // default.
    store.SetValue(Game::CURRENT_COSMETIC_ITEM, "null", SaveValue());
    EXPECT_EQ(store.GetString(Game::CURRENT_COSMETIC_ITEM, "null", "default"), "");
}

TEST_F(SaveStoreTest, ValuesStoredBeforeBucketsExistedAreTheFallback)
{
    // These entries go straight into Engine::Prefs under the bare key, outside any bucket's entry.
    // Int, float and string reads try the bucket's value first, then such an entry, then the
    // passed default.
    Engine::Prefs::SetInt(Game::EXP_MANAGER_CURRENT_XP, 7);
    Engine::Prefs::SetFloat(Game::UPGRADE_DECAY, 0.25f);
    Engine::Prefs::SetString(Game::CURRENT_COSMETIC_ITEM, "legacy");
    Engine::Prefs::SetString(Game::SIMPLE_BANK_MONEY, "99");
    SaveDataManager& store = Store();
    EXPECT_EQ(store.GetInt(Game::EXP_MANAGER_CURRENT_XP, {}, 1), 7);
    EXPECT_EQ(store.GetInt(Game::EXP_MANAGER_CURRENT_XP, "sub", 1), 7); // the bare key, whatever the sub-key
    EXPECT_EQ(store.GetFloat(Game::UPGRADE_DECAY, "speed", 1.0f), 0.25f);
    EXPECT_EQ(store.GetString(Game::CURRENT_COSMETIC_ITEM, {}, "new"), "legacy");
    EXPECT_EQ(store.GetLong(Game::SIMPLE_BANK_MONEY, {}, 1), 1);    // longs have no fallback
    EXPECT_EQ(store.GetInt(Game::CURRENT_COSMETIC_ITEM, {}, 4), 4); // an entry of another type: the default

    store.SetInt(Game::EXP_MANAGER_CURRENT_XP, {}, 8);
    EXPECT_EQ(store.GetInt(Game::EXP_MANAGER_CURRENT_XP, {}, 1), 8); // a stored value wins

    // Both layers must go: removing just the stored 8 would bring back the old 7 from the
    // preference entry.
    store.DeleteKeyInternal(Game::EXP_MANAGER_CURRENT_XP);
    EXPECT_FALSE(Engine::Prefs::HasKey(Game::EXP_MANAGER_CURRENT_XP));
    EXPECT_EQ(store.GetInt(Game::EXP_MANAGER_CURRENT_XP, {}, 1), 1);
}

TEST_F(SaveStoreTest, AnUnregisteredKeyReadsItsDefaultAndIsNeverWritten)
{
    SaveDataManager& store = Store();
    Engine::Prefs::SetInt("no_such_key", 3); // a bare entry is a fallback only for registered keys
    EXPECT_EQ(store.GetInt("no_such_key", {}, 9), 9);
    store.SetInt("no_such_key", "sub", 1);
    store.SetString("no_such_key", {}, "x");
    store.DeleteKey("no_such_key");
    EXPECT_EQ(ErrorsContaining("\"no_such_key\""), 3);
    // The refused calls must leave no bucket waiting to be saved. The read after the loop shows
    // that the value was not kept in memory either.
    for (const auto& bucket : store.GetBuckets())
        EXPECT_FALSE(bucket->NeedsSaveToDisk()) << bucket->GetBucketKey();
    EXPECT_EQ(store.GetInt("no_such_key", "sub", 9), 9);
}

TEST_F(SaveStoreTest, ANonFiniteFloatIsRefusedAndTheOldValueKept)
{
    SaveDataManager& store = Store();
    store.SetFloat(Game::UPGRADE_DECAY, "speed", 0.5f);
    // Saving first clears the bucket's flag, so the later NeedsSaveToDisk check proves that the
    // three refused writes did not raise it.
    store.Save();
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()})
        store.SetFloat(Game::UPGRADE_DECAY, "speed", bad);
    EXPECT_EQ(ErrorsContaining("upgrade_decayspeed"), 3);
    EXPECT_EQ(store.GetFloat(Game::UPGRADE_DECAY, "speed"), 0.5f);
    EXPECT_FALSE(store.GetBucketForKey(Game::UPGRADE_DECAY)->NeedsSaveToDisk());
    SaveAndRelaunch();
    EXPECT_EQ(Store().GetFloat(Game::UPGRADE_DECAY, "speed"), 0.5f);
}

TEST_F(SaveStoreTest, ListsAreStoredAsTheirSavedListRecord)
{
    SaveDataManager& store = Store();
    store.SetList<std::string>(Game::UNLOCKED_ITEMS, "saw", {"classic", "gold \"x\"", "caf\xC3\xA9"});
    store.SetList<int32_t>(Game::SEEN_COSMETICS, "saw", {3, -1});
    EXPECT_EQ(store.GetString(Game::UNLOCKED_ITEMS, "saw"),
              R"({"savedList":["classic","gold \"x\"","café"]})");
    SaveAndRelaunch();
    EXPECT_EQ(Store().GetList<std::string>(Game::UNLOCKED_ITEMS, "saw"),
              (std::vector<std::string>{"classic", "gold \"x\"", "caf\xC3\xA9"}));
    EXPECT_EQ(Store().GetList<int32_t>(Game::SEEN_COSMETICS, "saw"), (std::vector<int32_t>{3, -1}));
    EXPECT_TRUE(Store().GetList<std::string>(Game::UNLOCKED_ITEMS, "other").empty());
}

TEST_F(SaveStoreTest, AListThatDoesNotReadBackIsEmptyAndOneThatCannotBeWrittenIsNotStored)
{
    SaveDataManager& store = Store();
    // Each text fails at a different level: it is no JSON, lacks the enclosing object, has text in
    // place of the array, or holds a number where a string element is wanted.
    for (const char* text : {"not json", "[\"a\"]", R"({"savedList":"a"})", R"({"savedList":[1]})"})
    {
        store.SetString(Game::SKIPPED_ITEMS, {}, text);
        EXPECT_TRUE(store.GetList<std::string>(Game::SKIPPED_ITEMS).empty()) << text;
    }
    store.SetInt(Game::SKIPPED_ITEMS, {}, 5); // not even text
    EXPECT_TRUE(store.GetList<std::string>(Game::SKIPPED_ITEMS).empty());

    store.SetList<std::string>(Game::SKIPPED_ITEMS, {}, {"kept"});
    // The byte FF cannot occur in UTF-8. The write is dropped as a whole, so the earlier list
    // stays and is not replaced by a partial or empty one.
    store.SetList<std::string>(Game::SKIPPED_ITEMS, {}, {"bad \xFF utf-8"});
    EXPECT_EQ(store.GetList<std::string>(Game::SKIPPED_ITEMS), std::vector<std::string>{"kept"});
}

TEST_F(SaveStoreTest, ValuesReachThePreferenceStoreOnlyAtSavePoints)
{
    SaveDataManager& store = Store();
    store.SetInt(Game::EXP_MANAGER_CURRENT_XP, {}, 10);
    // So far the value lives in memory. The bucket's entry appears in Engine::Prefs when the pause
    // saves it, and that save also clears the flag.
    EXPECT_FALSE(Engine::Prefs::HasKey(Game::BUCKET_KEY));

    store.DoOnApplicationPause(true);
    // The entry is kept as an opaque string and compared for equality, so the test does not depend
    // on how a bucket's values are encoded.
    const std::string afterPause = Engine::Prefs::GetString(Game::BUCKET_KEY);
    EXPECT_FALSE(afterPause.empty());
    EXPECT_FALSE(store.GetBucketForKey(Game::EXP_MANAGER_CURRENT_XP)->NeedsSaveToDisk());

    store.SetInt(Game::EXP_MANAGER_CURRENT_XP, {}, 11);
    store.DoOnApplicationPause(false); // a resume writes nothing
    EXPECT_EQ(Engine::Prefs::GetString(Game::BUCKET_KEY), afterPause);
    EXPECT_TRUE(store.GetBucketForKey(Game::EXP_MANAGER_CURRENT_XP)->NeedsSaveToDisk());

    store.DoOnApplicationQuit();
    EXPECT_NE(Engine::Prefs::GetString(Game::BUCKET_KEY), afterPause);
    DieAndRelaunch(); // the quit flushed to disk: nothing was left in memory only
    EXPECT_EQ(Store().GetInt(Game::EXP_MANAGER_CURRENT_XP), 11);
}

TEST_F(SaveStoreTest, OnlyChangedBucketsAreWritten)
{
    SaveDataManager& store = Store();
    store.SetInt(Game::EXP_MANAGER_CURRENT_XP, {}, 1);
    store.SetInt(PXCore::SaveData::BucketDebug::DEBUGGER_SETTINGS, {}, 1);
    store.SaveToDisk();
    // Overwriting the debug bucket's entry directly leaves a marker. That bucket has not changed
    // since the first save, so the second one must skip it; writing every bucket would erase the
    // marker.
    Engine::Prefs::SetString(PXCore::SaveData::BucketDebug::BUCKET_KEY, "left alone");
    store.SetInt(Game::EXP_MANAGER_CURRENT_XP, {}, 2);
    store.SaveToDisk();
    EXPECT_EQ(Engine::Prefs::GetString(PXCore::SaveData::BucketDebug::BUCKET_KEY), "left alone");
    EXPECT_FALSE(Engine::Prefs::HasKey(PXCore::SaveData::BucketAudio::BUCKET_KEY)); // never changed
}

TEST_F(SaveStoreTest, DeletingChangesTheBucketOnlyWhenSomethingIsRemoved)
{
    SaveDataManager& store = Store();
    BucketBase* bucket = store.GetBucketForKey(Game::UPGRADE_DECAY);
    store.SetFloat(Game::UPGRADE_DECAY, "speed", 0.5f);
    store.Save();

    // An absent name removes nothing, so the flag stays clear. The second such delete must leave
    // the flag raised as well: if it reset the flag, the new value for power would be lost at the
    // next save.
    store.DeleteKey(Game::UPGRADE_DECAY, "absent");
    EXPECT_FALSE(bucket->NeedsSaveToDisk());

    store.SetFloat(Game::UPGRADE_DECAY, "power", 0.25f);
    store.DeleteKey(Game::UPGRADE_DECAY, "absent"); // the unsaved change stays to be written
    EXPECT_TRUE(bucket->NeedsSaveToDisk());
    store.DeleteKey(Game::UPGRADE_DECAY, "speed");
    SaveAndRelaunch();
    EXPECT_EQ(Store().GetFloat(Game::UPGRADE_DECAY, "power"), 0.25f);
    EXPECT_EQ(Store().GetFloat(Game::UPGRADE_DECAY, "speed", -1.0f), -1.0f);
}

TEST_F(SaveStoreTest, DeleteAllEmptiesEveryBucketAndItsEntry)
{
    SaveDataManager& store = Store();
    store.SetInt(Game::EXP_MANAGER_CURRENT_XP, {}, 4);
    store.SetInt(PXCore::SaveData::BucketUseStats::STATS_BOOT_COUNT, {}, 4);
    store.Save();
    Engine::Prefs::SetInt("permissions_asked", 1);

    // The values in memory and the preference entries both have to go. If the values stayed in
    // memory, the save before the relaunch could write them out again.
    store.DeleteAll();
    EXPECT_FALSE(Engine::Prefs::HasKey(Game::BUCKET_KEY));
    EXPECT_FALSE(Engine::Prefs::HasKey(PXCore::SaveData::BucketUseStats::BUCKET_KEY));
    EXPECT_TRUE(Engine::Prefs::HasKey("permissions_asked")); // not the store's
    EXPECT_EQ(store.GetInt(Game::EXP_MANAGER_CURRENT_XP), 0);
    SaveAndRelaunch();
    EXPECT_EQ(Store().GetInt(PXCore::SaveData::BucketUseStats::STATS_BOOT_COUNT), 0);
}

// This test has no fixture, so it resets Engine::Prefs itself before and after; otherwise entries
// would leak between tests. DeleteAll empties the whole preference store here: permissions_asked
// goes too, although it survives the same call on the fixture's store in
// DeleteAllEmptiesEveryBucketAndItsEntry.
TEST(SaveDataManagerTools, DeleteAllWithoutARunningEngineClearsThePreferenceStore)
{
    Engine::Prefs::Reset();
    Engine::Prefs::SetString("BUCKET_DEBUG", "x");
    Engine::Prefs::SetInt("permissions_asked", 1);
    SaveDataManager store;
    store.Initialise(nullptr);
    store.DeleteAll();
    EXPECT_FALSE(Engine::Prefs::HasKey("BUCKET_DEBUG"));
    EXPECT_FALSE(Engine::Prefs::HasKey("permissions_asked"));
    Engine::Prefs::Reset();
}
