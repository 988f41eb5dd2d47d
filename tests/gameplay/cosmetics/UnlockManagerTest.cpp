/*
 * Drives the unlock manager and an index-over-list accessor, and checks the outcome in three
 * places: the getters, the static events and what was saved. The fixture's listeners all append to
 * one list, so a test can assert the order in which different events fired. Checks on persistence
 * simulate a relaunch and then read the store or configure a new manager, because the getters of
 * the old one would just show what it holds in memory. The accessor tests at the end run in the
 * same fixture through a small subclass that says where its index is kept.
 */
#include "CosmeticsKit.h"

#include "engine/core/Errors.h"
#include "engine/prefs/Prefs.h"
#include "gameplay/cosmetics/Accessor.h"
#include "gameplay/cosmetics/UnlockManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using PXGameplay::UnlockManager;
using Strings = std::vector<std::string>;

// The handlers capture this fixture and are added to static events, which outlive it. Whatever
// SetUp adds, TearDown has to remove, or an event raised in a later test would call into a
// destroyed object.
struct UnlockStore : CosmeticsKit::CosmeticsTest
{
    Strings events;
    // Must stay above the delegates: members are initialised in the order of declaration, and each
    // delegate takes this object's address.
    Engine::GameObject& owner = Engine::GameObject::Create("Listener");
    UnlockManager::StringDelegate onUnlocked{&owner, [this](const std::string& id)
                                             { events.push_back("unlocked " + id); }};
    UnlockManager::StringDelegate onSkipped{&owner, [this](const std::string& id)
                                            { events.push_back("skipped " + id); }};
    UnlockManager::StringDelegate onEquipped{&owner, [this](const std::string& id)
                                             { events.push_back("equipped " + id); }};

    void SetUp() override
    {
        // The base is set up first and torn down last, so the handlers come and go while the base
        // fixture is still in place.
        CosmeticsTest::SetUp();
        UnlockManager::CosmeticUnlocked.Add(onUnlocked);
        UnlockManager::CosmeticSkipped.Add(onSkipped);
        UnlockManager::CosmeticEquipped.Add(onEquipped);
    }
    void TearDown() override
    {
        UnlockManager::CosmeticUnlocked.Remove(onUnlocked);
        UnlockManager::CosmeticSkipped.Remove(onSkipped);
        UnlockManager::CosmeticEquipped.Remove(onEquipped);
        CosmeticsTest::TearDown();
    }
    // The process dies and starts again: only what was saved to disk comes back.
    UnlockManager FromDisk()
    {
        // The order matters. The relaunch drops what was in memory, Publish makes the store
        // available again, and ConfigureSystem then loads the lists. Default and sub-key are those
        // of the first run, so the new manager looks at the entries that run saved.
        DieAndRelaunch();
        Publish();
        UnlockManager store;
        store.ConfigureSystem("A", "saw");
        return store;
    }
};

TEST_F(UnlockStore, FirstRunOwnsEquipsAndSeesTheDefaultAndWritesItToDisk)
{
    UnlockManager store;
    // With nothing stored yet, configuring makes the default item owned, equipped and seen in one
    // go.
    store.ConfigureSystem("A", "saw");
    EXPECT_EQ(store.GetUnlockedItems(), Strings{"A"});
    EXPECT_EQ(store.GetCurrentCosmetic(), "A");
    EXPECT_EQ(store.GetSeenCosmetics(), Strings{"A"});

    DieAndRelaunch();
    // Read straight from the store before another manager is configured, since that one could put
    // the default back and hide a save that did not happen.
    EXPECT_EQ(StoredList(BucketGameplaySubmodule::UNLOCKED_ITEMS), Strings{"A"});
    EXPECT_EQ(StoredList(BucketGameplaySubmodule::SEEN_COSMETICS), Strings{"A"});
    EXPECT_EQ(StoredList(BucketGameplaySubmodule::SKIPPED_ITEMS), Strings{});
    // The fallback "none" tells an entry that was never written from a stored "A".
    EXPECT_EQ(Store().GetString(BucketGameplaySubmodule::CURRENT_COSMETIC_ITEM, "saw", "none"), "A");
    // A second run finds the default owned and does not append it to the seen list again.
    Publish();
    UnlockManager again;
    again.ConfigureSystem("A", "saw");
    EXPECT_EQ(again.GetSeenCosmetics(), Strings{"A"});
}

TEST_F(UnlockStore, UnlockWithEquipSavesOnEquipAndAgainAfterTheUnlock)
{
    UnlockManager store;
    store.ConfigureSystem("A", "saw");
    const std::filesystem::path prefs = m_world.DataFolder() / "prefs.json";
    const std::filesystem::path atEquip = m_world.DataFolder() / "at-equip.json";
    Engine::GameObject& spy = Engine::GameObject::Create("Spy");
    // Runs inside the equip event and copies the preferences file as it is at that moment, which
    // is before the unlock has finished. copy_file fails if the target exists, so a second equip
    // event would also show up here.
    UnlockManager::StringDelegate copyDisk{&spy, [&](const std::string&)
                                           { std::filesystem::copy_file(prefs, atEquip); }};
    UnlockManager::CosmeticEquipped.Add(copyDisk);
    store.UnlockItemWithClientID("B", true);
    // The handler refers to local variables, so it has to be off the static event before the test
    // returns.
    UnlockManager::CosmeticEquipped.Remove(copyDisk);

    // The equip is nested in the unlock, so its event comes first.
    EXPECT_EQ(events, (Strings{"equipped B", "unlocked B"}));
    EXPECT_EQ(store.GetUnlockedItems(), (Strings{"A", "B"}));
    EXPECT_EQ(store.GetCurrentCosmetic(), "B");

    // The equip's own save: B owned and equipped, not yet seen.
    std::filesystem::copy_file(atEquip, prefs, std::filesystem::copy_options::overwrite_existing);
    // The finished unlock leaves {A, B} in the seen list on disk. Finding {A} here shows that the
    // copied file is the earlier of two saves.
    UnlockManager first = FromDisk();
    EXPECT_EQ(first.GetUnlockedItems(), (Strings{"A", "B"}));
    EXPECT_EQ(first.GetCurrentCosmetic(), "B");
    EXPECT_EQ(first.GetSeenCosmetics(), Strings{"A"});
}

TEST_F(UnlockStore, TheUnlockSavesTheSeenListAfterTheEquip)
{
    UnlockManager store;
    store.ConfigureSystem("A", "saw");
    store.UnlockItemWithClientID("B", true);
    // The counterpart of the test above: the file is left as the whole call wrote it, and the seen
    // list now has B. A save limited to the equip would bring back {A}.
    UnlockManager back = FromDisk();
    EXPECT_EQ(back.GetSeenCosmetics(), (Strings{"A", "B"}));
    EXPECT_EQ(back.GetCurrentCosmetic(), "B");
}

TEST_F(UnlockStore, ChangesThatDoNothing)
{
    UnlockManager store;
    store.ConfigureSystem("A", "saw");
    store.UnlockItemWithClientID("", true);  // empty
    // The equip flag is set, yet no equipped event follows for an item that is already owned.
    store.UnlockItemWithClientID("A", true); // owned already
    store.Equip("C");                        // not owned
    store.RemoveUnlock("C");
    store.SkipItemWithClientID("A"); // owned: no list changes
    store.SkipItemWithClientID("");
    // Also shows that the first-run configuration equips and marks the default without raising an
    // event.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(store.GetUnlockedItems(), Strings{"A"});
    EXPECT_EQ(store.GetSkippedItems(), Strings{});
    EXPECT_EQ(store.GetSeenCosmetics(), Strings{"A"});
    EXPECT_FALSE(store.HasUnlockedItem(""));
    EXPECT_FALSE(store.HasSkippedItem(""));
}

TEST_F(UnlockStore, SkippingTwiceAppendsTwiceToBothLists)
{
    UnlockManager store;
    store.ConfigureSystem("A", "saw");
    store.SkipItemWithClientID("B");
    // Skipping does not look for an earlier entry. The seen list goes from {A} to {A, B} to {A, B,
    // B}, so code that counts entries in either list counts repeats too.
    store.SkipItemWithClientID("B");
    EXPECT_EQ(store.GetSkippedItems(), (Strings{"B", "B"}));
    EXPECT_EQ(store.GetSeenCosmetics(), (Strings{"A", "B", "B"}));
    EXPECT_EQ(events, (Strings{"skipped B", "skipped B"}));
    EXPECT_EQ(FromDisk().GetSkippedItems(), (Strings{"B", "B"}));
}

TEST_F(UnlockStore, RemovingTheEquippedItemLeavesItEquipped)
{
    UnlockManager store;
    store.ConfigureSystem("A", "saw");
    store.UnlockItemWithClientID("B", true);
    // Removal changes the owned list but not the equipped entry. The equipped item can therefore
    // be one that is not owned, and configuring after a relaunch does not fall back to the default
    // "A" either.
    store.RemoveUnlock("B");
    EXPECT_EQ(store.GetUnlockedItems(), Strings{"A"});
    EXPECT_EQ(store.GetCurrentCosmetic(), "B");
    UnlockManager back = FromDisk();
    EXPECT_EQ(back.GetUnlockedItems(), Strings{"A"});
    EXPECT_EQ(back.GetCurrentCosmetic(), "B");
}

TEST_F(UnlockStore, SystemsUnderOtherSubKeysAreApart)
{
    // Both managers write to the same store, and the sub-key is what keeps their lists apart.
    // Without it B would turn up among the hats.
    UnlockManager saws, hats;
    saws.ConfigureSystem("A", "saw");
    hats.ConfigureSystem("H", "hat");
    saws.UnlockItemWithClientID("B", false);
    EXPECT_EQ(StoredList(BucketGameplaySubmodule::UNLOCKED_ITEMS, "saw"), (Strings{"A", "B"}));
    EXPECT_EQ(StoredList(BucketGameplaySubmodule::UNLOCKED_ITEMS, "hat"), Strings{"H"});
    EXPECT_EQ(saws.GetCurrentCosmetic(), "A"); // unlocked without equipping
}

// The generic list accessor over three or five items.
class NumberAccessor : public PXGameplay::Accessor<int, NumberAccessor>
{
    ENGINE_TYPE(NumberAccessor, PXGameplay::Accessor<int, NumberAccessor>)
public:
    // Chooses where the index is kept: false for the preferences, true for the save store. The
    // test that switches it calls Init again afterwards.
    bool buckets = false;
    std::string SetIndexSaveKey() override { return BucketGameplaySubmodule::COSMETIC_UNLOCK_INDEX; }
    // Appended to the key as it stands, which gives the preference name
    // "cosmetic_unlock_index_test" checked further down.
    std::string SetIndexSaveSubKey() override { return "_test"; }
    bool UseBuckets() override { return buckets; }
};

TEST_F(UnlockStore, AccessorLoopsAndClamps)
{
    struct Case
    {
        int items;
        bool loop, clamp;
        // With loop set, -1 wraps over the whole list, so index 7 of 3 items gives 7 mod 3 = 1. A
        // positive loopLastX sends an index past the end into the last items: with 5 items and 2,
        // index 12 is 7 past the end, 7 mod 2 is 1, and the result is 3 + 1 = 4.
        int loopLastX, index, expected;
    };
    const Case cases[] = {
        {3, true, false, -1, 7, 1},  // wraps over the whole list
        {3, true, false, -1, -1, 0}, // -1 mod 3 keeps its sign; the clamp takes it to 0
        {3, true, false, -1, 2, 2},  {5, true, false, 2, 4, 4}, // inside the list: as it is
        {5, true, false, 2, 5, 3},                              // past the end: over the last two
        {5, true, false, 2, 6, 4},   {5, true, false, 2, 7, 3},
        {5, true, false, 2, 12, 4},  {3, false, true, -1, 9, 2}, // held at the last item
        {3, false, false, -1, 1, 1},
    };
    for (const Case& c : cases)
    {
        Engine::GameObject& object = Engine::GameObject::Create("Accessor");
        auto& accessor = object.AddComponent<NumberAccessor>();
        std::vector<int> list;
        // Each item equals its own position, so the expected values can be read as indices.
        for (int i = 0; i < c.items; ++i)
            list.push_back(i);
        accessor.SetList(list);
        accessor.Configure(c.loop, c.clamp, c.loopLastX);
        EXPECT_EQ(accessor.Get(c.index), c.expected) << c.items << " items, index " << c.index;
        Engine::Object::DestroyImmediate(&object);
    }
}

TEST_F(UnlockStore, AccessorRefusesWhatCannotBeAnswered)
{
    Engine::GameObject& object = Engine::GameObject::Create("Accessor");
    auto& accessor = object.AddComponent<NumberAccessor>();
    // Has to come before SetList, while there is still nothing to answer with.
    EXPECT_THROW(accessor.Get(0), Engine::InvalidOperationError); // empty list
    accessor.SetList({10, 20, 30});
    // 0 would never bring an index past the end back into the list.
    EXPECT_THROW(accessor.Configure(true, false, 0), Engine::ArgumentError);
    EXPECT_THROW(accessor.Configure(true, false, -2), Engine::ArgumentError);
    // With neither loop nor clamp an index outside 0 to 2 is not adjusted, so both ends throw.
    accessor.Configure(false, false, -1);
    EXPECT_THROW(accessor.Get(3), std::out_of_range);
    EXPECT_THROW(accessor.Get(-1), std::out_of_range);
}

TEST_F(UnlockStore, AccessorIndexLivesInThePreferencesOrTheSaveStore)
{
    Engine::GameObject& object = Engine::GameObject::Create("Accessor");
    auto& accessor = object.AddComponent<NumberAccessor>();
    accessor.SetList({10, 20, 30});
    accessor.Init();
    // Nothing is stored at first, so the index starts at 0 and becomes 2, which selects 30. The
    // fallback -1 below would show an entry that was not written.
    accessor.IncrementIndex(2);
    EXPECT_EQ(Engine::Prefs::GetInt("cosmetic_unlock_index_test", -1), 2);
    EXPECT_EQ(accessor.GetCurrent(), 30);

    accessor.buckets = true;
    accessor.Init();
    // The argument is the fallback. Getting 7 back shows that the 2 saved in the preferences does
    // not carry over to the save store.
    EXPECT_EQ(accessor.GetIndex(7), 7); // nothing stored under the bucket key yet
    accessor.SetIndex(1);
    EXPECT_EQ(accessor.GetCurrent(), 20);
    // Adding appends, giving {10, 20, 30, 40, 20} with 20 in it twice before the removal.
    accessor.Add(std::vector<int>{40, 20});
    accessor.Remove(20); // the first occurrence
    EXPECT_EQ(accessor.GetList(), (std::vector<int>{10, 30, 40, 20}));
}
} // namespace
