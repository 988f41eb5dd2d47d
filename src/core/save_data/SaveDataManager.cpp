/*
 * Routes typed reads, writes and deletes to the bucket that registered the key. A key finds its
 * bucket by itself, while the value sits under key and sub-key joined. Initialise must run first:
 * it creates the buckets, registers their keys, loads them and then lets them migrate data.
 * Changes stay in the buckets until SaveToDisk puts them into the preference store, and Save also
 * asks that store to save. Reads can change a bucket too, since a value from disk of the wrong
 * kind is set aside and dropped.
 */
#include "core/save_data/SaveDataManager.h"

#include "core/debugging/Debugger.h"
#include "core/save_data/BucketAudio.h"
#include "core/save_data/BucketDebug.h"
#include "core/save_data/BucketDevice.h"
#include "core/save_data/BucketHaptic.h"
#include "core/save_data/BucketUseStats.h"
#include "core/save_data/SaveDataListCodec.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace PXCore::SaveData
{
using Engine::Quoted;

namespace
{
// Narrows the view without copying, so the result lives only as long as the caller's text. Text of
// nothing but white space becomes empty.
std::string_view Trim(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// Decimal text with an optional sign and surrounding white space, as the invariant culture reads it.
template <class T> bool ParseInvariant(std::string_view text, T& out)
{
    text = Trim(text);
    // from_chars accepts a minus but no plus, so one plus is removed by hand. " +12 " becomes "12"
    // and reads as 12, while "+-5" and "++5" are refused.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return false;
    }
    if (text.empty() || text.front() == '+')
        return false;
    const char* last = text.data() + text.size();
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>)
        result = std::from_chars(text.data(), last, out, std::chars_format::general);
    else
        result = std::from_chars(text.data(), last, out);
    // The whole text must be used up: "12x" stops at the x and fails, and a number outside the
    // range of T fails through ec.
    return result.ec == std::errc() && result.ptr == last;
}
} // namespace

// May be called again; the old buckets are destroyed without being saved and both maps start
// afresh.
void SaveDataManager::Initialise(IDelegate* del)
{
    m_delegate = del;
    m_buckets.clear();
    m_keyBucketDict.clear();
    m_storageKeyBucketDict.clear();
    // While this is false, AddBucket only collects buckets. Registering and loading happen below,
    // once the full set is known.
    m_initialised = false;

    CreateBuckets();
    m_delegate = nullptr; // a scene behaviour; it is not kept beyond this call
    // Comes before any load, so a key claimed by two buckets throws before stored data is touched,
    // and the store stays uninitialised.
    CreateBucketDictionary();

    for (const std::unique_ptr<BucketBase>& bucket : m_buckets)
        bucket->LoadFromDisk();
    // Needs all buckets loaded, because a transfer may involve two of them. Old keys are removed
    // afterwards, so a transfer can still read them.
    TransferAnyDataBetweenBuckets();
    RemoveAnyOldKeys();
    m_initialised = true;
}

// The built-in buckets come first and nothing may be replaced here, so a project bucket that
// repeats one of their bucket keys is dropped.
void SaveDataManager::CreateBuckets()
{
    AddBucket(std::make_unique<BucketDevice>(), false);
    AddBucket(std::make_unique<BucketUseStats>(), false);
    AddBucket(std::make_unique<BucketDebug>(), false);
    AddBucket(std::make_unique<BucketAudio>(), false);
    AddBucket(std::make_unique<BucketHaptic>(), false);
    if (m_delegate)
    {
        std::vector<std::unique_ptr<BucketBase>> projectBuckets;
        m_delegate->CreateProjectBuckets(projectBuckets);
        for (std::unique_ptr<BucketBase>& bucket : projectBuckets)
            AddBucket(std::move(bucket), false);
    }
}

void SaveDataManager::CreateBucketDictionary()
{
    for (const std::unique_ptr<BucketBase>& bucket : m_buckets)
        bucket->AddKeys(m_keyBucketDict);
}

void SaveDataManager::TransferAnyDataBetweenBuckets()
{
    for (const std::unique_ptr<BucketBase>& bucket : m_buckets)
        bucket->TransferAnyKeysToAnotherBucket();
}

void SaveDataManager::RemoveAnyOldKeys()
{
    for (const std::unique_ptr<BucketBase>& bucket : m_buckets)
        bucket->RemoveAnyOldKeys();
}

// Takes ownership in every case; a bucket that is not added is destroyed on return.
void SaveDataManager::AddBucket(std::unique_ptr<BucketBase> bucket, bool allowReplaceBucket)
{
    if (!bucket)
    {
        Debugger::Log("SaveData: AddBucket was given no bucket; nothing is added", Debugger::ERROR,
                      SharedSystems::SAVE_DATA);
        return;
    }
    // Taken before the move below empties the unique_ptr; both maps hold such plain pointers while
    // m_buckets owns the objects.
    BucketBase* added = bucket.get();
    const auto present = m_storageKeyBucketDict.find(added->GetBucketKey());
    if (present != m_storageKeyBucketDict.end())
    {
        if (!allowReplaceBucket)
            return;
        BucketBase* old = present->second;
        // Every map entry pointing to the old bucket must be gone or redirected before m_buckets
        // destroys it. It is not saved first, so a new bucket loaded below sees what the entry
        // last held.
        std::erase_if(m_keyBucketDict, [old](const auto& entry) { return entry.second == old; });
        present->second = added;
        std::erase_if(m_buckets, [old](const std::unique_ptr<BucketBase>& b) { return b.get() == old; });
    }
    else
        m_storageKeyBucketDict.emplace(std::string(added->GetBucketKey()), added);
    m_buckets.push_back(std::move(bucket));

    // A late bucket has missed the passes in Initialise, so it registers and loads here. Its
    // transfer and old-key hooks are not run.
    if (m_initialised)
    {
        added->AddKeys(m_keyBucketDict);
        added->LoadFromDisk();
    }
}

// Expects the registered key without a sub-key; a joined key is normally not in this map.
BucketBase* SaveDataManager::GetBucketForKey(std::string_view paramKey) const
{
    const auto found = m_keyBucketDict.find(paramKey);
    return found == m_keyBucketDict.end() ? nullptr : found->second;
}

BucketBase* SaveDataManager::GetBucketByStorageKey(std::string_view bucketKey) const
{
    const auto found = m_storageKeyBucketDict.find(bucketKey);
    return found == m_storageKeyBucketDict.end() ? nullptr : found->second;
}

// Reuses one buffer to spare an allocation per access. The reference changes with the next call,
// so it must not be kept, and calls from several threads would overwrite each other. For example,
// "agreed_" and "ads" give "agreed_ads".
const std::string& SaveDataManager::FullKey(std::string_view key, std::string_view subKey) const
{
    m_fullKey.assign(key);
    m_fullKey.append(subKey);
    return m_fullKey;
}

// Two kinds of miss stay apart: a null bucket means the key is not registered, a set bucket with a
// null result means it holds no value yet. The getters use a preference fallback only in the
// second case.
const SaveValue* SaveDataManager::Find(std::string_view key, std::string_view subKey,
                                       BucketBase*& bucket) const
{
    bucket = GetBucketForKey(key);
    if (!bucket)
        return nullptr;
    // Without a sub-key the key already is the full key, so the buffer is not touched.
    return bucket->FindValue(subKey.empty() ? key : std::string_view(FullKey(key, subKey)));
}

// The text in change ("write" or "delete") only completes the log message.
BucketBase* SaveDataManager::BucketForChange(std::string_view key, std::string_view subKey,
                                             const char* change) const
{
    BucketBase* bucket = GetBucketForKey(key);
    if (!bucket)
        Debugger::Log("SaveData: no bucket registers the key " + Quoted(key) + "; the " + change + " of " +
                          Quoted(FullKey(key, subKey)) + " is ignored",
                      Debugger::ERROR, SharedSystems::SAVE_DATA);
    return bucket;
}

// Returns only for a value from disk, after which the caller gives its default. The value
// reference is dead by then, because setting aside erases the entry.
void SaveDataManager::ReadOfWrongKind(BucketBase& bucket, std::string_view key, std::string_view subKey,
                                      const SaveValue& value, const char* wanted) const
{
    const std::string& fullKey = FullKey(key, subKey);
    // What came from disk is outside input: an older build, another tool or a damaged file may have
    // stored it. Only a value written in this run of the wrong kind is the program's own mistake.
    if (bucket.CameFromDisk(fullKey))
    {
        bucket.SetAsideValueFromDisk(fullKey, wanted);
        return;
    }
    throw Engine::InvalidOperationError("SaveData: " + Quoted(fullKey) + " holds " + value.KindName() +
                                        ", not " + wanted + "; it cannot be read as one");
}

// ---- reads ----

int32_t SaveDataManager::GetInt(std::string_view key, std::string_view subKey, int32_t defaultValue) const
{
    return GetIntInternal(key, subKey, defaultValue);
}

int64_t SaveDataManager::GetLong(std::string_view key, std::string_view subKey, int64_t defaultValue) const
{
    return GetLongInternal(key, subKey, defaultValue);
}

bool SaveDataManager::GetBool(std::string_view key, std::string_view subKey, bool defaultValue) const
{
    return GetBoolInternal(key, subKey, defaultValue);
}

float SaveDataManager::GetFloat(std::string_view key, std::string_view subKey, float defaultValue) const
{
    return GetFloatInternal(key, subKey, defaultValue);
}

std::string SaveDataManager::GetString(std::string_view key, std::string_view subKey,
                                       std::string_view defaultValue) const
{
    return GetStringInternal(key, subKey, defaultValue);
}

int32_t SaveDataManager::GetIntInternal(std::string_view key, std::string_view subKey,
                                        int32_t defaultValue) const
{
    BucketBase* bucket = nullptr;
    const SaveValue* value = Find(key, subKey, bucket);
    // A registered key without a value falls back to a preference entry named by the key alone;
    // the sub-key plays no part in that lookup. An unregistered key gives the default at once.
    if (!value)
        return bucket && Engine::Prefs::HasKey(key) ? Engine::Prefs::GetInt(key, defaultValue) : defaultValue;
    if (const int32_t* number = value->IfInt())
        return *number;
    ReadOfWrongKind(*bucket, key, subKey, *value, "an int");
    return defaultValue;
}

// Booleans are stored as ints and only 1 is true, so a stored 2 reads as false even when the
// default is true.
bool SaveDataManager::GetBoolInternal(std::string_view key, std::string_view subKey, bool defaultValue) const
{
    return GetIntInternal(key, subKey, defaultValue ? 1 : 0) == 1;
}

// More lenient than the int read: whole numbers and decimal text are converted, and only what
// remains counts as the wrong kind.
float SaveDataManager::GetFloatInternal(std::string_view key, std::string_view subKey,
                                        float defaultValue) const
{
    BucketBase* bucket = nullptr;
    const SaveValue* value = Find(key, subKey, bucket);
    if (!value)
        return bucket && Engine::Prefs::HasKey(key) ? Engine::Prefs::GetFloat(key, defaultValue)
                                                    : defaultValue;
    if (const float* number = value->IfFloat())
        return *number;
    // Whole numbers beyond 2^24 may be rounded: 16777217 becomes 16777216.
    if (const int32_t* number = value->IfInt())
        return static_cast<float>(*number);
    if (const int64_t* number = value->IfLong())
        return static_cast<float>(*number);
    if (const std::string* text = value->IfString())
    {
        float number = 0.0f;
        // from_chars also accepts "inf" and "nan", so the finite check is needed to refuse them.
        if (ParseInvariant(*text, number) && std::isfinite(number))
            return number;
    }
    ReadOfWrongKind(*bucket, key, subKey, *value, "a number");
    return defaultValue;
}

std::string SaveDataManager::GetStringInternal(std::string_view key, std::string_view subKey,
                                               std::string_view defaultValue) const
{
    BucketBase* bucket = nullptr;
    const SaveValue* value = Find(key, subKey, bucket);
    if (!value)
        return bucket && Engine::Prefs::HasKey(key) ? Engine::Prefs::GetString(key, defaultValue)
                                                    : std::string(defaultValue);
    if (const std::string* text = value->IfString())
        return *text;
    // A stored null counts as a present value and reads as empty text, not as the default.
    if (value->IsNull())
        return {};
    ReadOfWrongKind(*bucket, key, subKey, *value, "a string");
    return std::string(defaultValue);
}

// Reads only text, the form SetLongInternal writes, so "9000000000" gives 9000000000. Unlike the
// other getters it has no preference fallback and does not throw for a wrong value written in this
// run.
int64_t SaveDataManager::GetLongInternal(std::string_view key, std::string_view subKey,
                                         int64_t defaultValue) const
{
    BucketBase* bucket = nullptr;
    const SaveValue* value = Find(key, subKey, bucket);
    if (!value)
        return defaultValue;
    const std::string* text = value->IfString();
    int64_t number = 0;
    if (text && ParseInvariant(*text, number))
        return number;
    // A long key holding anything else reads as its default, and text that is no number as 0; either
    // way a value from disk is set aside rather than overwritten unseen.
    if (bucket->CameFromDisk(FullKey(key, subKey)))
        bucket->SetAsideValueFromDisk(FullKey(key, subKey), "a long (decimal text)");
    // Setting aside destroys the string, so text may only be tested for null here and not read.
    return text ? 0 : defaultValue;
}

// ---- writes ----

void SaveDataManager::SetInt(std::string_view key, std::string_view subKey, int32_t value)
{
    SetIntInternal(key, subKey, value);
}

void SaveDataManager::SetLong(std::string_view key, std::string_view subKey, int64_t value)
{
    SetLongInternal(key, subKey, value);
}

void SaveDataManager::SetBool(std::string_view key, std::string_view subKey, bool value)
{
    SetBoolInternal(key, subKey, value);
}

void SaveDataManager::SetFloat(std::string_view key, std::string_view subKey, float value)
{
    SetFloatInternal(key, subKey, value);
}

void SaveDataManager::SetString(std::string_view key, std::string_view subKey, std::string_view value)
{
    SetStringInternal(key, subKey, value);
}

void SaveDataManager::SetIntInternal(std::string_view key, std::string_view subKey, int32_t value)
{
    SetValue(key, subKey, SaveValue(value));
}

// Stored as decimal text because GetLongInternal accepts nothing else; an int or long value under
// the key would read as the default.
void SaveDataManager::SetLongInternal(std::string_view key, std::string_view subKey, int64_t value)
{
    SetValue(key, subKey, SaveValue(std::to_string(value)));
}

// Stored as the int 1 or 0 to match GetBoolInternal, so GetInt can read the same key.
void SaveDataManager::SetBoolInternal(std::string_view key, std::string_view subKey, bool value)
{
    SetValue(key, subKey, SaveValue(value ? 1 : 0));
}

void SaveDataManager::SetFloatInternal(std::string_view key, std::string_view subKey, float value)
{
    SetValue(key, subKey, SaveValue(value));
}

void SaveDataManager::SetStringInternal(std::string_view key, std::string_view subKey, std::string_view value)
{
    SetValue(key, subKey, SaveValue(value));
}

// All typed setters end here. The bucket's result is not passed on, so a refused NaN or infinite
// float shows only in the log.
void SaveDataManager::SetValue(std::string_view key, std::string_view subKey, SaveValue value)
{
    if (BucketBase* bucket = BucketForChange(key, subKey, "write"))
        bucket->SetValue(FullKey(key, subKey), std::move(value));
}

// ---- deletes and saves ----

void SaveDataManager::DeleteKey(std::string_view key, std::string_view subKey)
{
    if (BucketBase* bucket = BucketForChange(key, subKey, "delete"))
        bucket->DeleteKey(FullKey(key, subKey));
}

// Also removes the preference entry of the same name, since the getters would otherwise fall back
// to it and the deleted key would seem to keep a value. That part runs even when no bucket
// registers the key.
void SaveDataManager::DeleteKeyInternal(std::string_view key)
{
    if (BucketBase* bucket = BucketForChange(key, {}, "delete"))
        bucket->DeleteKey(key);
    if (Engine::Prefs::HasKey(key))
        Engine::Prefs::DeleteKey(key);
}

// Before the application is initialised the entire preference store is wiped. Later only the
// buckets' own entries go, so other preferences and texts kept aside remain.
void SaveDataManager::DeleteAll()
{
    if (!Engine::Application::IsInitialised())
    {
        Engine::Prefs::DeleteAll();
        return;
    }
    for (const std::unique_ptr<BucketBase>& bucket : m_buckets)
        bucket->DeleteAll();
}

// Cheap to call often, because an unchanged bucket returns at once.
void SaveDataManager::SaveToDisk()
{
    for (const std::unique_ptr<BucketBase>& bucket : m_buckets)
        bucket->SaveToDisk();
}

void SaveDataManager::Save()
{
    // Must come first: the preference store can only save what the buckets have already handed to
    // it.
    SaveToDisk();
    Engine::Prefs::Save();
}

void SaveDataManager::DoOnApplicationPause(bool pause)
{
    // Mobile systems may end a paused application without a quit call, so this can be the last
    // chance to save. Resuming writes nothing.
    if (pause)
        Save();
}

void SaveDataManager::DoOnApplicationQuit()
{
    Save();
}

// Creates the code for the list types that SaveDataLists.h declares as extern templates. The two
// lists must match: a type declared there but absent here would leave its users with unresolved
// symbols at link time.
#define PXCORE_SAVED_LIST_INSTANTIATE_(T)                                                                    \
    template std::vector<T> ReadSavedList<T>(const SaveDataManager&, std::string_view, std::string_view);    \
    template void WriteSavedList<T>(SaveDataManager&, std::string_view, std::string_view,                    \
                                    const std::vector<T>&);
PXCORE_SAVED_LIST_INSTANTIATE_(std::string)
PXCORE_SAVED_LIST_INSTANTIATE_(int32_t)
PXCORE_SAVED_LIST_INSTANTIATE_(int64_t)
PXCORE_SAVED_LIST_INSTANTIATE_(float)
PXCORE_SAVED_LIST_INSTANTIATE_(bool)
#undef PXCORE_SAVED_LIST_INSTANTIATE_
} // namespace PXCore::SaveData
