#pragma once
#include "core/save_data/BucketBase.h"
#include "core/save_data/SaveDataLists.h"
#include "core/save_data/SaveValue.h"
#include "engine/core/Type.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace PXCore::SaveData
{
// The save store: every persistent value of the game, in buckets kept in the engine's preference
// store. A value is addressed by a registered key and an optional sub-key; its full key is the two
// texts joined without a separator ("upgrade_manager_upgrade" + "offline_earnings"). Reads and writes
// touch only memory; buckets reach the preference store at Save(), at pause and at quit, and only
// those that changed.
//
// Start-up (the bootstrap owns the one store of the app run):
//
//   auto store = std::make_unique<PXCore::SaveData::SaveDataManager>();
//   store->Initialise(saveDataInterface);   // the game's IDelegate, or nullptr
//   ... forward the app's pause and quit: store->DoOnApplicationPause(paused), DoOnApplicationQuit()
//
// Initialise creates the framework buckets (device, use stats, debug, audio, haptic) and then the
// delegate's, registers their keys (Engine::InvalidOperationError when two buckets register one key)
// and loads them from the preference store, which must be loaded already.
//
// Failures: a read of an unregistered key returns its default; a write or delete of one logs an error
// on SAVE_DATA and stores nothing. Reading a key that holds a value of another kind than it is read as:
// when the value was read back from disk, it reads as the default, with an error on SAVE_DATA, and its
// text is kept aside like an unreadable bucket (BucketBase); when it was written in this run, that is a
// programming error: Engine::InvalidOperationError. Main thread only.
class SaveDataManager
{
public:
    // Supplies the game's own buckets.
    class IDelegate
    {
    public:
        virtual ~IDelegate() = default;
        // Appends the game's buckets to the list, in the order they are to be created.
        virtual void CreateProjectBuckets(std::vector<std::unique_ptr<BucketBase>>& bucketsToAdd) = 0;
    };

    // The record a list is stored as.
    template <class T> struct ListSaveHolder
    {
        ENGINE_RECORD(ListSaveHolder)
    public:
        std::vector<T> savedList;
        ENGINE_FIELDS(savedList)
    };

    SaveDataManager() = default;
    virtual ~SaveDataManager() = default;
    SaveDataManager(const SaveDataManager&) = delete;
    SaveDataManager& operator=(const SaveDataManager&) = delete;

    virtual bool WantsServerTransfer() const { return false; }
    // Adds the framework buckets, then the delegate's, each with AddBucket(bucket, false).
    virtual void CreateBuckets();
    // Asks every bucket to hand keys over to another bucket.
    virtual void TransferAnyDataBetweenBuckets();

    // Builds the buckets and loads them (see above). The delegate is used only during this call.
    void Initialise(IDelegate* del);
    bool IsInitialised() const { return m_initialised; }

    // Typed reads; the default when the key is not registered or holds nothing. An int, float or string
    // key holding nothing falls back to a preference entry named by the bare key (values stored before
    // buckets existed). A bool is the int 1; a long is stored as decimal text (text that does not parse
    // reads 0) and has no fallback.
    int32_t GetInt(std::string_view key, std::string_view subKey = {}, int32_t defaultValue = 0) const;
    int64_t GetLong(std::string_view key, std::string_view subKey = {}, int64_t defaultValue = 0) const;
    bool GetBool(std::string_view key, std::string_view subKey = {}, bool defaultValue = false) const;
    // Any number, or text of one, as a float.
    float GetFloat(std::string_view key, std::string_view subKey = {}, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view subKey = {},
                          std::string_view defaultValue = {}) const;

    // Typed writes: an int, a bool as the int 1 or 0, a float (NaN and infinity are refused with an
    // error and the old value stays), a long as its decimal text, a string.
    void SetInt(std::string_view key, std::string_view subKey, int32_t value);
    void SetLong(std::string_view key, std::string_view subKey, int64_t value);
    void SetBool(std::string_view key, std::string_view subKey, bool value);
    void SetFloat(std::string_view key, std::string_view subKey, float value);
    void SetString(std::string_view key, std::string_view subKey, std::string_view value);

    // Lists (see SaveDataLists.h): empty when nothing is stored or the text does not read back.
    template <class T> std::vector<T> GetList(std::string_view key, std::string_view subKey = {}) const
    {
        return ReadSavedList<T>(*this, key, subKey);
    }
    template <class T> void SetList(std::string_view key, std::string_view subKey, const std::vector<T>& list)
    {
        WriteSavedList<T>(*this, key, subKey, list);
    }

    // Writes an already-typed value into the key's bucket.
    void SetValue(std::string_view key, std::string_view subKey, SaveValue value);

    // The bucket that registered the key (no sub-key), or null.
    BucketBase* GetBucketForKey(std::string_view paramKey) const;
    // The bucket stored under this bucket key, or null.
    BucketBase* GetBucketByStorageKey(std::string_view bucketKey) const;
    // Every bucket, in creation order.
    const std::vector<std::unique_ptr<BucketBase>>& GetBuckets() const { return m_buckets; }

    // A bucket whose bucket key is taken already is dropped, unless allowReplaceBucket: then the old one
    // leaves and the new one goes to the end of the list. A bucket added after Initialise registers its
    // keys and loads from disk at once.
    void AddBucket(std::unique_ptr<BucketBase> bucket, bool allowReplaceBucket);

    // SaveToDisk, then the preference store is flushed to disk.
    void Save();
    // Every changed bucket, in list order, into the preference store (in memory).
    void SaveToDisk();
    // Saves when the app pauses; a resume writes nothing.
    void DoOnApplicationPause(bool pause);
    void DoOnApplicationQuit();

    void DeleteKey(std::string_view key, std::string_view subKey = {});
    // Removes the bare key from its bucket and the preference entry of that name.
    void DeleteKeyInternal(std::string_view key);
    // While the engine runs: every bucket's DeleteAll. Without a running engine (tools): the whole
    // preference store.
    void DeleteAll();

protected:
    int32_t GetIntInternal(std::string_view key, std::string_view subKey, int32_t defaultValue) const;
    int64_t GetLongInternal(std::string_view key, std::string_view subKey, int64_t defaultValue) const;
    bool GetBoolInternal(std::string_view key, std::string_view subKey, bool defaultValue) const;
    float GetFloatInternal(std::string_view key, std::string_view subKey, float defaultValue) const;
    std::string GetStringInternal(std::string_view key, std::string_view subKey,
                                  std::string_view defaultValue) const;
    void SetIntInternal(std::string_view key, std::string_view subKey, int32_t value);
    void SetLongInternal(std::string_view key, std::string_view subKey, int64_t value);
    void SetBoolInternal(std::string_view key, std::string_view subKey, bool value);
    void SetFloatInternal(std::string_view key, std::string_view subKey, float value);
    void SetStringInternal(std::string_view key, std::string_view subKey, std::string_view value);

    void CreateBucketDictionary();
    void RemoveAnyOldKeys();

private:
    // The stored value under key + subKey, or null; `bucket` tells whether the key is registered.
    const SaveValue* Find(std::string_view key, std::string_view subKey, BucketBase*& bucket) const;
    const std::string& FullKey(std::string_view key, std::string_view subKey) const;
    // The key's bucket for a write or delete; null (after logging) when no bucket registered the key.
    BucketBase* BucketForChange(std::string_view key, std::string_view subKey, const char* change) const;
    // A value of the wrong kind: set aside when it came from disk (the read then gives the default),
    // else Engine::InvalidOperationError. `value` is gone after the call.
    void ReadOfWrongKind(BucketBase& bucket, std::string_view key, std::string_view subKey,
                         const SaveValue& value, const char* wanted) const;

    IDelegate* m_delegate = nullptr;
    KeyBucketDict m_keyBucketDict;
    KeyBucketDict m_storageKeyBucketDict;
    std::vector<std::unique_ptr<BucketBase>> m_buckets;
    bool m_initialised = false;
    mutable std::string m_fullKey; // reused, so a read by key and sub-key builds no string
};
} // namespace PXCore::SaveData
