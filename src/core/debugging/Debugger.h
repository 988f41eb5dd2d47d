#pragma once
#include "core/debugging/SharedSystems.h"
#include "engine/core/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class AssertManager;

// The framework's logging front. Every message goes to a channel (a value of SharedSystems::Systems,
// or -1 for the default channel) with a severity. A channel that is off drops its messages; warnings
// and errors reach the console whatever the channel's switch says. Everything a channel that is on
// logs, and that the severity mask lets through, is also written to corvel_log.txt in the persistent
// data folder.
//
//   Debugger::Log("bucket written", SharedSystems::SAVE_DATA);
//   Debugger::Warning("no sound list; audio stays silent", SharedSystems::AUDIO);
//   Debugger::Log("bucket unreadable", Debugger::ERROR, SharedSystems::SAVE_DATA);
//
// Console text is a line break, the channel name, " :: " and the message (errors: "\nERROR :: " and
// the message). A log file line is the epoch time in milliseconds, the severity name, the channel name
// and the message joined by " :: ". Main thread only.
//
// The state belongs to one app run: when the engine shuts down the log file is closed and everything
// returns to how it was before Init.
class Debugger
{
public:
    Debugger() = delete;

    enum Severity : int32_t
    {
        MESSAGE = 0x001,
        WARNING = 0x010,
        ERROR = 0x100,
    };

    // Accepted by the logging operations; it changes no output.
    enum Colour : int32_t
    {
        WHITE = 0,
        RED = 1,
        BLUE = 2,
        GREEN = 3,
        YELLOW = 4,
        BLACK = 5,
    };

    struct System
    {
        std::string name = "DEFAULT";
        bool enableLogging = false;
    };

    static constexpr const char* SAVE_FILE = "corvel_log.txt";
    static constexpr const char* PREVIOUS_SAVE_FILE = "previous_corvel_log.txt";
    static constexpr const char* PREFS_IM_GUI_ON = "IM_GUI_ON";
    static constexpr const char* DEBUGGER_SETTINGS_RESOURCES_PATH = "DebuggerSettings/DebuggerSettings";
    static constexpr const char* DEBUG_STRING_WITH_COLOUR = "<color=#{0}>{1}</color>";

    // RGBA hex of the colour; values outside the enumeration give the white's "C0C0C0FF".
    static std::string GetColour(int32_t colour);

    // Builds the channel table from the shared names and those of the game enumeration (names in value
    // order, count marker last: SharedSystems::Names() for a game without channels of its own),
    // rotates and opens the log file, creates the assert manager and applies the settings object. A
    // log file that cannot be rotated or opened is reported on the console; logging then goes on
    // without a file.
    static void Init(std::span<const std::string_view> gameSystems);

    static void Log(std::string_view log, Severity severity, int32_t system = -1, Colour colour = WHITE);
    static void Log(std::string_view log, int32_t system = -1, Colour colour = WHITE);
    static void Warning(std::string_view log, int32_t system = -1);
    // An error on the default channel.
    static void Error(std::string_view log);
    // Logs the message as an error when the condition is false.
    static void Assert(bool condition, std::string_view message);

    // std::out_of_range for an index outside the table (and before Init, when there is no table).
    static void SetLoggingEnabled(bool enabled, int32_t system);
    static bool IsLoggingEnabled(int32_t system);
    static void EnableAllSystems(bool enable = true);
    // The severities written to the log file (bit mask of Severity values).
    static void SetLoggingLevel(int32_t level);
    static int32_t GetLoggingLevel();
    static void EnableDebugPopups(bool enabled);
    static bool PopupsEnabled();
    // Errors logged from a call chain with exactly this stack trace are no longer shown. The trace is
    // the one the engine console hands its listeners with the error.
    static void IgnoreStackTrace(const std::string& stackTrace);

    // Writes out what the log file's buffer holds. Runs at pause, at quit and after every error.
    static void FlushFileStream();
    static void CloseFileStream();
    static bool IsFileOpen();
    static std::filesystem::path LogFilePath();
    static std::filesystem::path PreviousLogFilePath();

    // The channel table (empty before Init) and the channel a message for `system` goes to.
    static const std::vector<System>& GetSystems();
    static const System& GetSystem(int32_t system);
    static Engine::Ref<AssertManager> GetAssertManager();

    // The table printers. They index the table directly: std::out_of_range for -1 or any index
    // outside it. A table is a JSON object whose values may nest.
    static void LogHashtableAsJson(std::string_view message, const nlohmann::json& hashtable,
                                   int32_t system = -1);
    static void PrintHashTableAsServerObject(const nlohmann::json& hashtable,
                                             std::string_view name = "object", int32_t system = -1);
    static void PrintDictionaryAsServerObject(const std::map<std::string, std::string>& dictionary,
                                              std::string_view name = "object", int32_t system = -1);
    static void PrintHashTableKeys(const nlohmann::json& hashtable, std::string_view name = "object",
                                   int32_t system = -1);
    // The table as indented JSON-like text: quoted keys and strings, lists in brackets, null for empty
    // values, one tab per nesting level below `level`.
    static std::string ServerObjectAsString(const nlohmann::json& hashtable, int32_t level = 0);
    static std::string GetTabs(int32_t level);

private:
    static void Route(std::string_view log, Severity severity, int32_t system, const std::string* stackTrace);
};
