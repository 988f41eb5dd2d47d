#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/DataFolder.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

namespace Engine
{
namespace
{
namespace fs = std::filesystem;
using Json = nlohmann::json;
using Value = std::variant<int32_t, float, std::string>;
using Entries = std::map<std::string, Value, std::less<>>;

constexpr int FILE_VERSION = 1;
constexpr const char* FILE_NAME = "prefs.json";
constexpr const char* BACKUP_SUFFIX = ".bak";
constexpr const char* TEMP_SUFFIX = ".tmp";
// A real preference file holds kilobytes. A bigger one is damaged (or not ours), and reading it would
// only cost the start its memory and time.
constexpr size_t MAX_FILE_BYTES = size_t(64) << 20;

struct State
{
    std::mutex mutex;
    Entries entries;
    bool dirty = false;
    Prefs::CrashPoint crashPoint = Prefs::CrashPoint::None;
    // Why this run does not save (a file it may not read, a folder it may not write), or empty.
    std::string savingStopped;
    uint64_t tempCount = 0; // makes each save's temporary name unique within the process
};

State& GetState()
{
    static State state;
    return state;
}

// Lines are logged after the store's lock is released, so a log listener may use the store.
using Messages = std::vector<std::pair<LogType, std::string>>;

void Emit(const Messages& messages)
{
    for (const auto& [type, text] : messages)
    {
        Log::Write(type, text);
    }
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix)
{
    fs::path result = path;
    result += suffix;
    return result;
}

std::string Quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

// ---- files ----

struct ReadProblem
{
    std::string what;    // for the log line; empty when the file was read
    bool denied = false; // the file is there but this user may not read it
};

// Reads a regular file of at most MAX_FILE_BYTES. Anything else (a FIFO, a device, a folder) is
// refused without reading a byte: opening it non-blocking and checking it first means a FIFO or
// /dev/zero in place of the file can neither hang the start nor fill the memory.
ReadProblem ReadWholeFile(const fs::path& path, std::string& out)
{
    const auto failure = [](int error) -> ReadProblem
    {
        return {"cannot be read (" + std::error_code(error, std::generic_category()).message() + ")",
                error == EACCES || error == EPERM};
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        return failure(errno);
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
    {
        const int error = errno;
        ::close(fd);
        return failure(error);
    }
    if (!S_ISREG(info.st_mode))
    {
        ::close(fd);
        return {"is not a regular file", false};
    }
    const std::string tooLarge = "is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
    if (static_cast<uint64_t>(info.st_size) > MAX_FILE_BYTES)
    {
        ::close(fd);
        return {tooLarge, false};
    }
    out.clear();
    out.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    for (;;)
    {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got < 0)
        {
            const int error = errno;
            ::close(fd);
            return failure(error);
        }
        if (got == 0)
        {
            break;
        }
        out.append(buffer, static_cast<size_t>(got));
        if (out.size() > MAX_FILE_BYTES) // it grew while being read
        {
            ::close(fd);
            return {tooLarge, false};
        }
    }
    ::close(fd);
    return {};
}

[[noreturn]] void ThrowErrno(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// The data is on the disk when this returns, not just in the page cache.
void WriteFileSynced(const fs::path& path, std::string_view data)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        ThrowErrno("cannot create " + path.filename().string());
    }
    size_t written = 0;
    while (written < data.size())
    {
        const ssize_t put = ::write(fd, data.data() + written, data.size() - written);
        if (put < 0 && errno == EINTR)
        {
            continue;
        }
        if (put < 0)
        {
            const int error = errno;
            ::close(fd);
            errno = error;
            ThrowErrno("cannot write " + path.filename().string());
        }
        written += static_cast<size_t>(put);
    }
    if (::fsync(fd) != 0)
    {
        const int error = errno;
        ::close(fd);
        errno = error;
        ThrowErrno("cannot flush " + path.filename().string());
    }
    if (::close(fd) != 0)
    {
        ThrowErrno("cannot close " + path.filename().string());
    }
}

// Makes a rename in the folder durable. Some file systems refuse fsync on a folder; the rename has
// still happened then, so that refusal is not a failed save.
void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}

// prefs.json -> prefs.json.corrupt-<epoch ms>, never replacing an earlier one.
fs::path MoveAside(const fs::path& path)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    const fs::path base = WithSuffix(path, ".corrupt-" + std::to_string(ms));
    fs::path target = base;
    for (int n = 1; fs::exists(target); ++n)
    {
        target = WithSuffix(base, "-" + std::to_string(n));
    }
    fs::rename(path, target);
    return target;
}

// The backup names the same bytes as the current file; a hard link costs nothing. File systems
// without hard links get a copy.
void KeepBackup(const fs::path& file, const fs::path& backup, const std::string& fileText)
{
    std::error_code ignored;
    fs::remove(backup, ignored);
    if (::link(file.c_str(), backup.c_str()) != 0)
    {
        WriteFileSynced(backup, fileText);
    }
}

// ---- the file format ----

enum class Readability
{
    Good,
    Partial, // the outer shape is right but some entries are not
    Bad,
};

struct ReadResult
{
    bool exists = false;
    bool denied = false; // exists, but this user may not read it
    Readability readability = Readability::Bad;
    std::string problem; // why it is not Good, for the log line
    std::string text;
    Entries entries;
    std::vector<std::pair<std::string, std::string>> malformed; // key, the entry's JSON text
};

bool ReadEntry(const Json& entry, Value& out)
{
    if (!entry.is_object() || entry.size() != 1)
    {
        return false;
    }
    const auto only = entry.begin();
    const std::string& tag = only.key();
    const Json& value = only.value();
    if (tag == "i" && value.is_number_integer())
    {
        const int64_t number = value.get<int64_t>();
        if (value.is_number_unsigned() &&
            value.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max()))
        {
            return false;
        }
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
        {
            return false;
        }
        out = static_cast<int32_t>(number);
        return true;
    }
    if (tag == "f" && value.is_number())
    {
        const float number = static_cast<float>(value.get<double>());
        if (!std::isfinite(number))
        {
            return false;
        }
        out = number;
        return true;
    }
    if (tag == "s" && value.is_string())
    {
        out = value.get<std::string>();
        return true;
    }
    return false;
}

ReadResult ReadPrefsFileOrThrow(const fs::path& path)
{
    ReadResult result;
    std::error_code existsError;
    result.exists = fs::exists(fs::symlink_status(path, existsError));
    if (!result.exists)
    {
        return result;
    }
    if (ReadProblem problem = ReadWholeFile(path, result.text); !problem.what.empty())
    {
        result.problem = std::move(problem.what);
        result.denied = problem.denied;
        return result;
    }

    Json root;
    try
    {
        root = Json::parse(result.text);
    }
    catch (const Json::parse_error& e)
    {
        result.problem = "does not parse (error at byte " + std::to_string(e.byte) + ")";
        return result;
    }
    catch (const std::exception& e)
    {
        // Text that parses but holds what JSON values cannot (a number beyond the double range):
        // the file is just as damaged.
        result.problem = std::string("does not parse (") + e.what() + ")";
        return result;
    }
    const auto version = root.is_object() ? root.find("version") : root.end();
    const auto entries = root.is_object() ? root.find("entries") : root.end();
    if (!root.is_object() || version == root.end() || !version->is_number_integer() ||
        version->get<int64_t>() != FILE_VERSION || entries == root.end() || !entries->is_object())
    {
        result.problem = "is not a version 1 preference file";
        return result;
    }

    for (const auto& [key, entry] : entries->items())
    {
        Value value;
        if (ReadEntry(entry, value))
        {
            result.entries.emplace(key, std::move(value));
        }
        else
        {
            result.malformed.emplace_back(key, entry.dump(-1, ' ', false, Json::error_handler_t::replace));
        }
    }
    if (!result.malformed.empty())
    {
        const size_t count = result.malformed.size();
        result.readability = Readability::Partial;
        result.problem = "has " + std::to_string(count) + " malformed entr" + (count == 1 ? "y" : "ies") +
                         " (first \"" + result.malformed.front().first + "\")";
        return result;
    }
    result.readability = Readability::Good;
    return result;
}

// Any exception while reading means a damaged file: it must reach the set-aside-and-backup path, not
// stop the start.
ReadResult ReadPrefsFile(const fs::path& path)
{
    try
    {
        return ReadPrefsFileOrThrow(path);
    }
    catch (const std::exception& e)
    {
        ReadResult result;
        result.exists = true;
        result.problem = std::string("cannot be read (") + e.what() + ")";
        return result;
    }
}

// Unfinished saves: prefs.json.tmp followed by anything (each save's temporary name is its own).
std::vector<fs::path> TempFiles(const fs::path& file)
{
    std::vector<fs::path> found;
    const std::string prefix = file.filename().string() + TEMP_SUFFIX;
    std::error_code error;
    for (fs::directory_iterator it(file.parent_path(), error), end; !error && it != end; it.increment(error))
    {
        if (it->path().filename().string().rfind(prefix, 0) == 0)
            found.push_back(it->path());
    }
    return found;
}

// The float as the double with the same shortest decimal form, so the file says 0.1 rather than
// 0.100000001490116; reading it back and narrowing gives exactly the same float.
double FloatForJson(float value)
{
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0.0;
    std::from_chars(buffer, written.ptr, shortest);
    return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

std::string Serialize(const Entries& entries, Messages& messages)
{
    Json items = Json::object();
    for (const auto& [key, value] : entries)
    {
        if (const int32_t* number = std::get_if<int32_t>(&value))
        {
            items[key] = {{"i", *number}};
        }
        else if (const float* real = std::get_if<float>(&value))
        {
            if (!std::isfinite(*real))
            {
                // JSON has no NaN or infinity; writing null would make the whole file unreadable.
                messages.emplace_back(LogType::Warning,
                                      "Prefs: \"" + key + "\" holds a non-finite float; it is not saved");
                continue;
            }
            items[key] = {{"f", FloatForJson(*real)}};
        }
        else
        {
            items[key] = {{"s", std::get<std::string>(value)}};
        }
    }
    const Json root = {{"version", FILE_VERSION}, {"entries", std::move(items)}};
    // Invalid UTF-8 in a key or text is replaced rather than failing the whole save.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Moves an unreadable file out of the way for inspection; describes the outcome for the log line.
std::string SetAside(const fs::path& path)
{
    try
    {
        return "kept aside as " + Quoted(MoveAside(path).filename());
    }
    catch (const std::exception& e)
    {
        return std::string("could not be moved aside (") + e.what() + ") and is left untouched";
    }
}

std::string EntryCount(size_t count)
{
    return std::to_string(count) + (count == 1 ? " readable entry" : " readable entries");
}

std::string KeepAsideIn(Entries& entries, std::string_view name, std::string_view text)
{
    std::string target(name);
    for (int n = 2;; ++n)
    {
        const auto found = entries.find(target);
        if (found == entries.end())
        {
            entries.emplace(target, std::string(text));
            return target;
        }
        const std::string* kept = std::get_if<std::string>(&found->second);
        if (kept && *kept == text)
        {
            return target;
        }
        target = std::string(name) + "_" + std::to_string(n);
    }
}

// Keeps the malformed entries of a file that is loaded all the same; describes where, for the log line.
std::string KeepMalformedAside(const ReadResult& read, Entries& entries)
{
    std::string kept;
    for (const auto& [key, text] : read.malformed)
    {
        kept += kept.empty() ? "; " : ", ";
        kept += "\"" + key + "\" is kept as \"" + KeepAsideIn(entries, key + "_unreadable", text) + "\"";
    }
    return kept;
}

// From here on Save writes nothing; the one line says why, the first time only.
void StopSaving(State& state, Messages& messages, const std::string& why)
{
    if (!state.savingStopped.empty())
    {
        return;
    }
    state.savingStopped = why;
    messages.emplace_back(LogType::Error, "Prefs: " + why + "; this run does not save");
}

std::string EntryText(const Value& value)
{
    Json entry;
    if (const int32_t* number = std::get_if<int32_t>(&value))
    {
        entry = {{"i", *number}};
    }
    else if (const float* real = std::get_if<float>(&value))
    {
        entry = {{"f", FloatForJson(*real)}};
    }
    else
    {
        entry = {{"s", std::get<std::string>(value)}};
    }
    return entry.dump(-1, ' ', false, Json::error_handler_t::replace);
}
} // namespace

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue)
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    const auto found = state.entries.find(key);
    if (found == state.entries.end())
    {
        return defaultValue;
    }
    const int32_t* value = std::get_if<int32_t>(&found->second);
    return value ? *value : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue)
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    const auto found = state.entries.find(key);
    if (found == state.entries.end())
    {
        return defaultValue;
    }
    const float* value = std::get_if<float>(&found->second);
    return value ? *value : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue)
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    const auto found = state.entries.find(key);
    if (found == state.entries.end())
    {
        return std::string(defaultValue);
    }
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int32_t value)
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.entries.insert_or_assign(std::string(key), value);
    state.dirty = true;
}

void Prefs::SetFloat(std::string_view key, float value)
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.entries.insert_or_assign(std::string(key), value);
    state.dirty = true;
}

void Prefs::SetString(std::string_view key, std::string_view value)
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.entries.insert_or_assign(std::string(key), std::string(value));
    state.dirty = true;
}

bool Prefs::HasKey(std::string_view key)
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.entries.find(key) != state.entries.end();
}

Prefs::Type Prefs::TypeOf(std::string_view key)
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    const auto found = state.entries.find(key);
    if (found == state.entries.end())
    {
        return Type::None;
    }
    if (std::holds_alternative<int32_t>(found->second))
    {
        return Type::Int;
    }
    return std::holds_alternative<float>(found->second) ? Type::Float : Type::String;
}

std::optional<std::string> Prefs::StoredEntryText(std::string_view key)
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    const auto found = state.entries.find(key);
    if (found == state.entries.end())
    {
        return std::nullopt;
    }
    return EntryText(found->second);
}

std::string Prefs::KeepAside(std::string_view name, std::string_view text)
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    const size_t before = state.entries.size();
    std::string kept = KeepAsideIn(state.entries, name, text);
    if (state.entries.size() != before)
    {
        state.dirty = true;
    }
    return kept;
}

void Prefs::DeleteKey(std::string_view key)
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    const auto found = state.entries.find(key);
    if (found != state.entries.end())
    {
        state.entries.erase(found);
        state.dirty = true;
    }
}

void Prefs::DeleteAll()
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.entries.clear();
    state.dirty = true;
}

std::filesystem::path Prefs::FilePath()
{
    return DataFolder::Get() / FILE_NAME;
}

// Order of a save: the new file under a temporary name (synced), the current file becomes the
// backup, the temporary file is renamed over the current one, the folder is synced. A crash at any
// point leaves prefs.json as either the old or the new complete file.
bool Prefs::Save()
{
    State& state = GetState();
    Messages messages;
    bool saved = false;
    {
        std::lock_guard lock(state.mutex);
        if (!state.dirty)
        {
            return true;
        }
        if (!state.savingStopped.empty())
        {
            return false; // said once, when saving stopped
        }
        if (const std::optional<std::string> unusable = DataFolder::Unusable())
        {
            StopSaving(state, messages, "the data folder " + Quoted(DataFolder::Get()) + " " + *unusable);
            Emit(messages);
            return false;
        }
        const fs::path file = FilePath();
        // Unique per process and save, so a stray second writer can never finish this save's file.
        const fs::path temp = WithSuffix(file, std::string(TEMP_SUFFIX) + "-" + std::to_string(::getpid()) +
                                                   "-" + std::to_string(++state.tempCount));
        try
        {
            fs::create_directories(file.parent_path());
            WriteFileSynced(temp, Serialize(state.entries, messages));
            if (state.crashPoint == CrashPoint::AfterTempWritten)
            {
                return false;
            }

            const ReadResult current = ReadPrefsFile(file);
            if (current.exists && current.readability == Readability::Good)
            {
                KeepBackup(file, WithSuffix(file, BACKUP_SUFFIX), current.text);
            }
            else if (current.exists)
            {
                // Damaged since it was loaded: keep it for inspection and leave the good backup alone.
                const fs::path aside = MoveAside(file);
                messages.emplace_back(LogType::Error, "Prefs: " + Quoted(file) + " " + current.problem +
                                                          "; kept aside as " + Quoted(aside.filename()) +
                                                          " and replaced by the values in memory");
            }
            if (state.crashPoint == CrashPoint::AfterBackupKept)
            {
                return false;
            }

            fs::rename(temp, file);
            SyncFolder(file.parent_path());
            state.dirty = false;
            saved = true;
        }
        catch (const std::exception& e)
        {
            std::error_code ignored;
            fs::remove(temp, ignored);
            messages.emplace_back(LogType::Error,
                                  "Prefs: could not save " + Quoted(file) + " (" + e.what() +
                                      "); the values stay in memory and the previous file is kept");
        }
    }
    Emit(messages);
    if (saved)
        Saved().Send();
    return saved;
}

Event<>& Prefs::Saved()
{
    static Event<> saved;
    return saved;
}

void Prefs::Load()
{
    State& state = GetState();
    Messages messages;
    {
        std::lock_guard lock(state.mutex);
        const fs::path file = FilePath();
        const fs::path backup = WithSuffix(file, BACKUP_SUFFIX);
        state.entries.clear();
        state.dirty = false;
        state.savingStopped.clear();
        const std::optional<std::string> unusable = DataFolder::Unusable();
        if (unusable)
        {
            StopSaving(state, messages, "the data folder " + Quoted(DataFolder::Get()) + " " + *unusable);
        }
        else
        {
            // A save interrupted before its rename: prefs.json is still the truth. Only the holder of
            // the folder's lock gets here, so no other game is writing one of these now.
            for (const fs::path& temp : TempFiles(file))
            {
                std::error_code tempError;
                if (fs::remove(temp, tempError))
                {
                    messages.emplace_back(LogType::Warning, "Prefs: discarded an unfinished save " +
                                                                Quoted(temp) +
                                                                "; the last complete file is used");
                }
            }
        }

        ReadResult primary = ReadPrefsFile(file);
        if (primary.denied)
        {
            // Not damage: the file is likely fine for its owner, so it is neither moved nor replaced.
            StopSaving(state, messages,
                       Quoted(file) + " " + primary.problem + "; it is left untouched and starts empty");
        }
        else if (unusable && primary.exists && primary.readability != Readability::Good)
        {
            // Another game may own these files: read what is good, move and replace nothing.
            messages.emplace_back(LogType::Error, "Prefs: " + Quoted(file) + " " + primary.problem +
                                                      "; starting with empty preferences");
        }
        else if (primary.exists && primary.readability == Readability::Good)
        {
            state.entries = std::move(primary.entries);
        }
        else if (primary.exists && primary.readability == Readability::Partial)
        {
            // The newer file's good entries are newer than anything in the backup; one bad entry
            // must not take the whole last save back.
            state.entries = std::move(primary.entries);
            std::string line = "Prefs: " + Quoted(file) + " " + primary.problem + "; " + SetAside(file) +
                               "; starting from its " + EntryCount(state.entries.size());
            line += KeepMalformedAside(primary, state.entries);
            state.dirty = true;
            messages.emplace_back(LogType::Error, line);
        }
        else
        {
            ReadResult fallback = ReadPrefsFile(backup);
            if (primary.exists || fallback.exists)
            {
                // One line: what is wrong with which file, and what the game starts from.
                std::string line = "Prefs: " + Quoted(file);
                line += primary.exists ? " " + primary.problem + "; " + SetAside(file) : " is missing";
                LogType type = LogType::Error;
                if (fallback.exists && fallback.readability == Readability::Good)
                {
                    line += "; using the backup " + Quoted(backup.filename());
                    state.entries = std::move(fallback.entries);
                    type = primary.exists ? LogType::Error : LogType::Warning;
                }
                else
                {
                    line += fallback.exists ? "; the backup " + Quoted(backup.filename()) + " " +
                                                  fallback.problem + " as well; " + SetAside(backup)
                                            : "; no backup";
                    // Salvage what parsed of the backup.
                    if (fallback.readability == Readability::Partial)
                    {
                        line += "; starting from the " + EntryCount(fallback.entries.size()) + " of " +
                                Quoted(backup.filename());
                        state.entries = std::move(fallback.entries);
                        line += KeepMalformedAside(fallback, state.entries);
                    }
                    else
                    {
                        line += "; starting with empty preferences";
                    }
                }
                // The next save writes a good prefs.json even if nothing changes.
                state.dirty = true;
                messages.emplace_back(type, line);
            }
            // Neither file exists: a first start, nothing to say.
        }
    }
    Emit(messages);
}

void Prefs::Reset()
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.entries.clear();
    state.dirty = false;
    state.savingStopped.clear();
}

bool Prefs::SavingStopped()
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return !state.savingStopped.empty();
}

void Prefs::SimulateCrashForTesting(CrashPoint point)
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.crashPoint = point;
}
} // namespace Engine
