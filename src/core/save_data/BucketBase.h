#pragma once
#include "core/save_data/SaveValue.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace PXCore::SaveData
{
class BucketBase;
// Registered key -> the bucket that holds it.
using KeyBucketDict = std::unordered_map<std::string, BucketBase*, SaveKeyHash, std::equal_to<>>;

// A named group of saved values, stored as one text entry of the engine's preference store under the
// bucket key. Values change in memory; SaveToDisk writes the entry only when something changed.
//
// Stored form: {"version":"0.0.1.0","compressed":true,"data":"<Base64 of the GZip of the inner
// text>"}, where the inner text is the JSON object of full keys and values (SaveJson's rules). A bucket
// that cannot build that form stores the inner object itself; both forms are read back.
//
// A stored text that does not decode (not JSON, not an object, bad Base64 or GZip), or an entry stored
// as a number instead of text, is never lost: the bucket starts empty, the text is kept under the
// preference entry "<bucket key>_unreadable" (which no save writes), and the problem is logged on the
// SAVE_DATA channel. A single value read back of the wrong kind is kept there the same way, as the
// object {"<full key>": value} (SetAsideValueFromDisk).
//
// A derived bucket names its bucket key and registers its keys; the remaining hooks are for buckets
// that migrate or merge data and do nothing here.
class BucketBase
{
public:
    static constexpr const char* KEY_VERSION = "version";
    static constexpr const char* KEY_DATA = "data";
    static constexpr const char* KEY_COMPRESSED = "compressed";
    static constexpr const char* DATA_VERSION = "0.0.1.0";
    static constexpr const char* UNREADABLE_SUFFIX = "_unreadable";
    // A bucket whose data decompresses to more than this is unreadable. Real buckets hold a few
    // kilobytes; the cap keeps a damaged or hostile entry from taking the memory of the device.
    static constexpr size_t MAX_DATA_BYTES = size_t(16) << 20;

    BucketBase() = default;
    virtual ~BucketBase() = default;
    BucketBase(const BucketBase&) = delete;
    BucketBase& operator=(const BucketBase&) = delete;

    // Enters every key of this bucket into the map, mapped to this bucket. Engine::InvalidOperationError
    // when another bucket registered one of them already.
    virtual void AddKeys(KeyBucketDict& keyBucketDict) {}
    virtual void RemoveAnyOldKeys() {}
    virtual void TransferAnyKeysToAnotherBucket() {}
    virtual std::string_view GetBucketKey() const = 0;
    // Runs after every load from disk.
    virtual void ProcessDataFromDisk() {}
    virtual void HandleLegacyServerData(const SaveMap& data) {}
    virtual void HandleBucketServerData(const SaveMap& data) {}
    // The registered key inside a full key of an older scheme; none here.
    virtual std::optional<std::string> CutLegacyKey(std::string_view fullKey) const { return std::nullopt; }
    virtual bool CompareKeysGreater(const SaveMap& serverData, std::string_view param, bool append)
    {
        return false;
    }

    // The value under the full key and hasKey = true; or the default and hasKey = false.
    SaveValue GetValue(std::string_view key, const SaveValue& defaultValue, bool& hasKey) const;
    // The value under the full key, or null; the pointer lives until the next change of this bucket.
    const SaveValue* FindValue(std::string_view key) const;
    // Replaces or adds the entry and marks the bucket changed. A value holding a NaN or infinite float
    // has no stored form: it is refused with an error on SAVE_DATA, the old value stays, and the result
    // is false.
    bool SetValue(std::string_view key, SaveValue value);
    // Removes the entry; only an actual removal marks the bucket changed.
    void DeleteKey(std::string_view key);
    // Empties the bucket, deletes its preference entry and marks it changed.
    void DeleteAll();
    // When changed: the stored form into the preference entry named by the bucket key. Clean after.
    void SaveToDisk();
    void LoadFromDisk();

    const SaveMap& GetData() const { return m_data; }
    std::string GetCompressedData() const { return BuildCompressedData(); }
    // The stored form. Throws when a value has no stored form or compression fails.
    std::string BuildCompressedData() const;
    // The bucket's map from a decoded stored object: the inner object of a compressed wrapper, or the
    // object itself when "compressed" is not true. Throws when the wrapper's data does not decode.
    SaveMap BuildDecompressedData(SaveMap data) const;

    // True while the value under the full key is the one read back from disk (no write since).
    bool CameFromDisk(std::string_view key) const { return m_keysFromDisk.contains(key); }
    // For a read that finds a value read back from disk of the wrong kind (`wanted`: "an int", ...):
    // logs it on SAVE_DATA, keeps its text aside and drops it, so the key reads as its default and the
    // next save does not write the value back.
    void SetAsideValueFromDisk(std::string_view key, const char* wanted);

    bool NeedsSaveToDisk() const { return m_needsSaveToDisk; }
    void SetRecievedServerDataFlag(bool received) { m_recievedRecentServerData = received; }
    bool GetRecievedServerDataFlag() const { return m_recievedRecentServerData; }

protected:
    // For AddKeys: registers each key for this bucket (see AddKeys for the error).
    void RegisterKeys(KeyBucketDict& keyBucketDict, std::initializer_list<const char*> keys);

    SaveMap m_data;
    std::vector<std::string> m_keysToRemove;
    std::vector<std::string> m_keysToIgnoreOnServerLoad;
    bool m_needsSaveToDisk = false;
    bool m_recievedRecentServerData = false;

private:
    void KeepUnreadableText(const std::string& text, const std::string& problem);

    std::unordered_set<std::string, SaveKeyHash, std::equal_to<>> m_keysFromDisk;
};
} // namespace PXCore::SaveData
