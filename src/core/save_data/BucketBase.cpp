/*
 * Keeps one bucket's values in memory and moves them between that map and a single text entry of
 * the preference store. Loading parses the entry, unpacks the GZip and Base64 wrapper when there
 * is one, and records which keys came from disk; a write or delete drops that record and marks the
 * bucket changed. Saving does nothing for an unchanged bucket and otherwise packs the whole map
 * again. Text or values that cannot be used on reading are copied to a side entry before they are
 * dropped, so a later save cannot destroy them.
 */
#include "core/save_data/BucketBase.h"

#include "core/debugging/Debugger.h"
#include "core/save_data/Base64.h"
#include "core/save_data/GZip.h"
#include "core/save_data/SaveJson.h"
#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/prefs/Prefs.h"

#include <exception>
#include <stdexcept>

namespace PXCore::SaveData
{
using Engine::Quoted;

namespace
{
// Written out as one literal, so its names must stay equal to KEY_VERSION, KEY_COMPRESSED and
// KEY_DATA; BuildDecompressedData finds the parts by those constants.
constexpr std::string_view WRAPPER_HEAD = R"({"version":"0.0.1.0","compressed":true,"data":")";
constexpr std::string_view WRAPPER_TAIL = R"("})";

// Finds first and erases by iterator, because the lookup accepts a string_view without building a
// std::string. An absent key is no error.
template <class Set> void EraseKey(Set& keys, std::string_view key)
{
    const auto found = keys.find(key);
    if (found != keys.end())
        keys.erase(found);
}
} // namespace

// try_emplace leaves an existing entry alone, so the first bucket keeps the key. The same bucket
// naming a key twice passes; a different owner throws.
void BucketBase::RegisterKeys(KeyBucketDict& keyBucketDict, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
    {
        const auto [entry, added] = keyBucketDict.try_emplace(key, this);
        if (!added && entry->second != this)
            throw Engine::InvalidOperationError("SaveData: the key " + Quoted(key) +
                                                " is registered by both " +
                                                Quoted(entry->second->GetBucketKey()) + " and " +
                                                Quoted(GetBucketKey()) + "; the save store cannot start");
    }
}

SaveValue BucketBase::GetValue(std::string_view key, const SaveValue& defaultValue, bool& hasKey) const
{
    const SaveValue* value = FindValue(key);
    hasKey = value != nullptr;
    return value ? *value : defaultValue;
}

const SaveValue* BucketBase::FindValue(std::string_view key) const
{
    const auto found = m_data.find(key);
    return found == m_data.end() ? nullptr : &found->second;
}

// The finite check comes before any change, so a refused write leaves the value, its from-disk
// mark and the changed flag as they were.
bool BucketBase::SetValue(std::string_view key, SaveValue value)
{
    if (!value.IsFinite())
    {
        Debugger::Log(
            "SaveData: " + Quoted(key) + " in bucket " + Quoted(GetBucketKey()) +
                " cannot hold a NaN or infinite number; the write is refused and the old value kept",
            Debugger::ERROR, SharedSystems::SAVE_DATA);
        return false;
    }
    // From here the value belongs to this run, so a later read of the wrong kind counts as a
    // program error and is not set aside.
    if (!m_keysFromDisk.empty())
        EraseKey(m_keysFromDisk, key);
    const auto found = m_data.find(key);
    if (found != m_data.end())
        found->second = std::move(value);
    else
        m_data.emplace(std::string(key), std::move(value));
    m_needsSaveToDisk = true;
    return true;
}

void BucketBase::DeleteKey(std::string_view key)
{
    const auto found = m_data.find(key);
    if (found == m_data.end())
        return;
    m_data.erase(found);
    EraseKey(m_keysFromDisk, key);
    m_needsSaveToDisk = true;
}

// The preference entry goes at once, but the changed flag makes the next SaveToDisk store an empty
// object under the same name.
void BucketBase::DeleteAll()
{
    m_data.clear();
    m_keysFromDisk.clear();
    Engine::Prefs::DeleteKey(GetBucketKey());
    m_needsSaveToDisk = true;
}

std::string BucketBase::BuildCompressedData() const
{
    std::string inner;
    SaveJson::WriteObject(m_data, inner);
    std::string zipped;
    GZip::Compress(inner, zipped);
    std::string stored;
    // Base64 turns each started group of three bytes into four characters: 10 zipped bytes give
    // (10 + 2) / 3 * 4 = 16.
    stored.reserve(WRAPPER_HEAD.size() + (zipped.size() + 2) / 3 * 4 + WRAPPER_TAIL.size());
    stored.append(WRAPPER_HEAD);
    Base64::Encode(zipped, stored); // the Base64 alphabet needs no escaping inside a JSON string
    stored.append(WRAPPER_TAIL);
    return stored;
}

void BucketBase::SaveToDisk()
{
    if (!m_needsSaveToDisk)
        return;
    // Cleared before the work starts, so a bucket that fails both ways below is tried again only
    // after its next change.
    m_needsSaveToDisk = false;
    std::string stored;
    try
    {
        stored = BuildCompressedData();
    }
    catch (const std::exception& compressError)
    {
        // If compression was the problem, the plain object still gets stored. If a value itself
        // has no stored form, WriteObject throws here too and the old entry is left untouched.
        try
        {
            stored.clear();
            SaveJson::WriteObject(m_data, stored);
            Debugger::Warning("SaveData: bucket " + Quoted(GetBucketKey()) + " could not be compressed (" +
                                  compressError.what() + "); it is stored uncompressed",
                              SharedSystems::SAVE_DATA);
        }
        catch (const std::exception& writeError)
        {
            Debugger::Log("SaveData: bucket " + Quoted(GetBucketKey()) + " could not be written (" +
                              writeError.what() + "); its stored entry keeps the last saved values",
                          Debugger::ERROR, SharedSystems::SAVE_DATA);
            return;
        }
    }
    Engine::Prefs::SetString(GetBucketKey(), stored);
}

// Only a boolean true under "compressed" selects unpacking; a missing flag or one of another kind
// means the object already is the bucket's data.
SaveMap BucketBase::BuildDecompressedData(SaveMap data) const
{
    const auto compressed = data.find(KEY_COMPRESSED);
    const bool* isCompressed = compressed == data.end() ? nullptr : compressed->second.IfBool();
    if (!isCompressed || !*isCompressed)
        return data;

    const auto payload = data.find(KEY_DATA);
    const std::string* base64 = payload == data.end() ? nullptr : payload->second.IfString();
    if (!base64)
        throw std::runtime_error("a compressed bucket without a \"data\" string");
    std::string zipped;
    if (!Base64::Decode(*base64, zipped))
        throw std::runtime_error("\"data\" is not Base64");
    std::string inner;
    // The limit is 16 << 20 = 16,777,216 bytes; a longer result throws, and LoadFromDisk then
    // treats the entry as unreadable.
    GZip::Decompress(zipped, inner, MAX_DATA_BYTES);
    SaveMap result;
    SaveJson::ParseObject(inner, result);
    return result;
}

// A missing or empty entry takes neither branch, so a new bucket stays empty and nothing is
// logged.
void BucketBase::LoadFromDisk()
{
    const Engine::Prefs::Type storedType = Engine::Prefs::TypeOf(GetBucketKey());
    if (storedType == Engine::Prefs::Type::Int || storedType == Engine::Prefs::Type::Float)
    {
        m_data.clear();
        KeepUnreadableText(Engine::Prefs::StoredEntryText(GetBucketKey()).value_or(""),
                           "it is stored as a number, not as text");
    }
    else if (const std::string text = Engine::Prefs::GetString(GetBucketKey(), ""); !text.empty())
    {
        try
        {
            SaveMap stored;
            SaveJson::ParseObject(text, stored);
            // Assigned only after the whole text has decoded, so a failure never leaves half a
            // bucket.
            m_data = BuildDecompressedData(std::move(stored));
        }
        catch (const std::exception& problem)
        {
            m_data.clear();
            KeepUnreadableText(text, problem.what());
        }
    }
    // Rebuilt before the hook runs, so a value the hook replaces through SetValue loses its
    // from-disk mark.
    m_keysFromDisk.clear();
    for (const auto& [key, value] : m_data)
        m_keysFromDisk.insert(key);
    ProcessDataFromDisk();
}

void BucketBase::KeepUnreadableText(const std::string& text, const std::string& problem)
{
    // KeepAside returns the name of the entry it used, and the log reports that name.
    const std::string name = Engine::Prefs::KeepAside(std::string(GetBucketKey()) + UNREADABLE_SUFFIX, text);
    Debugger::Log("SaveData: bucket " + Quoted(GetBucketKey()) + " could not be read (" + problem +
                      "); it starts empty and its stored text is kept as " + Quoted(name),
                  Debugger::ERROR, SharedSystems::SAVE_DATA);
}

// Erasing the entry ends the life of pointers from FindValue, so a caller must not use its value
// after this call.
void BucketBase::SetAsideValueFromDisk(std::string_view key, const char* wanted)
{
    const auto found = m_data.find(key);
    if (found == m_data.end())
        return;
    std::string valueText;
    SaveJson::Write(found->second, valueText);
    SaveMap alone;
    alone.emplace(found->first, found->second);
    std::string keptText;
    SaveJson::WriteObject(alone, keptText);
    const std::string name =
        Engine::Prefs::KeepAside(std::string(GetBucketKey()) + UNREADABLE_SUFFIX, keptText);
    Debugger::Log("SaveData: bucket " + Quoted(GetBucketKey()) + " holds " + Quoted(key) + " as " +
                      found->second.KindName() + " " + valueText + ", not " + wanted +
                      "; it reads as its default and the stored value is kept as " + Quoted(name),
                  Debugger::ERROR, SharedSystems::SAVE_DATA);
    // Erased last, because the kept text and the log message above still read the entry. The
    // changed flag then lets the next save drop it from the stored form.
    EraseKey(m_keysFromDisk, key);
    m_data.erase(found);
    m_needsSaveToDisk = true;
}
} // namespace PXCore::SaveData
