#pragma once
#include "engine/core/Event.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine
{
// The key-value preference store. Values live in memory; Save() writes them to prefs.json in the
// data folder (crash-safely, keeping the previous good file as prefs.json.bak) and Load() reads
// them back at start. Each key holds one typed value: reading it as another type gives the default.
class Prefs
{
public:
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    enum class Type
    {
        None, // no entry under the key
        Int,
        Float,
        String,
    };
    static Type TypeOf(std::string_view key);
    // The entry as prefs.json stores it ({"i":5}, {"f":0.5}, {"s":"text"}), or none.
    static std::optional<std::string> StoredEntryText(std::string_view key);
    // Keeps text that could not be used (a malformed entry, an unreadable save) as a string entry
    // under `name`; when that entry holds other text, under name_2, name_3, ... instead, so nothing
    // kept aside is ever replaced. Text kept already is not kept twice. Returns the entry's name.
    static std::string KeepAside(std::string_view name, std::string_view text);

    // Save, Load and FilePath need the data folder (DataFolder::Set); without one they throw
    // Engine::InvalidOperationError.
    // Writes the store when it changed since the last Load or Save. Returns false (after logging
    // one line) when the file could not be written; the values stay in memory and the old file
    // stays the truth.
    static bool Save();
    // Replaces the values in memory with the file's. A file that is not a regular file or is larger
    // than 64 MiB is unreadable too. An unreadable file is moved aside as
    // prefs.json.corrupt-<epoch ms> and never overwritten; the backup is tried next. A file whose
    // entries are well-formed but for some is loaded all the same: each malformed entry is kept, as
    // its text, under "<key>_unreadable" (KeepAside), and the file is moved aside.
    // Two cases stop saving for the rest of the run instead, saying so in one line and touching no
    // file: prefs.json exists but this user may not read it (it starts empty), and the data folder
    // cannot be used (DataFolder::Unusable(): it cannot be written, or another game holds it).
    static void Load();
    // Sent after every Save that wrote the file (a platform whose files live only in memory, the
    // browser's, copies the data folder to lasting storage here). Listeners stay across runs.
    static Event<>& Saved();
    // Whether Save refuses to write for the rest of this run (until the next Load).
    static bool SavingStopped();
    // Forgets the values in memory without touching the disk (tests, engine shutdown).
    static void Reset();

    static std::filesystem::path FilePath();

    // Test seam: Save stops at the given point as if the process died there, and returns false.
    enum class CrashPoint
    {
        None,
        AfterTempWritten, // the new file is complete under its temporary name
        AfterBackupKept,  // prefs.json.bak now names the previous file, not yet replaced
    };
    static void SimulateCrashForTesting(CrashPoint point);
};
} // namespace Engine
