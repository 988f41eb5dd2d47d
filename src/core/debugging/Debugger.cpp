/*
 * Sends log messages to a rotated file and to the engine's log, through channels that can be
 * switched on and off. Init opens the file, fills the channel table, creates the assert manager
 * and then applies the settings object, which needs the table. The logging and printing operations
 * end in Route, which decides per target whether a message goes out. Their shared state sits in
 * one State object, which the run scope puts back to its defaults at engine shutdown.
 */
#include "core/debugging/Debugger.h"

#include "core/debugging/AssertManager.h"
#include "core/debugging/DebuggerSettingsScriptable.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/time/Clock.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <execinfo.h>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

namespace
{
// Severities combine as bits, and the logging level is the mask of those that may reach the file.
constexpr int32_t ALL_SEVERITIES = Debugger::MESSAGE | Debugger::WARNING | Debugger::ERROR;
// The shared enumeration's channels; a game enumeration's continue after them.
constexpr size_t SHARED_CHANNELS = 46;

// The defaults make logging work before Init: the table is empty, so messages use defaultSystem,
// and without a stream they go to the engine log only.
struct State
{
    int32_t loggingLevel = ALL_SEVERITIES;
    Debugger::System defaultSystem;
    std::vector<Debugger::System> systems;
    bool popupsEnabled = true;
    std::unordered_set<std::string> ignoreDebug;
    std::unique_ptr<std::ofstream> logStream;
    std::filesystem::path logFolder;
    Engine::Ref<AssertManager> assertManager;
    bool runScoped = false;
};

State& S()
{
    static State state;
    return state;
}

// Lives as an engine system so that it goes when the engine shuts down, after every scene object:
// the log file is closed and the next app run in this process starts from a Debugger before Init.
class DebuggerRunScope final : public Engine::EngineSystem
{
public:
    ~DebuggerRunScope() override
    {
        Debugger::CloseFileStream();
        // This also clears runScoped, so the next Init adds a new scope, and it forgets channel
        // switches and ignored traces.
        S() = State{};
    }
};

const char* SeverityName(Debugger::Severity severity)
{
    switch (severity)
    {
    case Debugger::MESSAGE:
        return "MESSAGE";
    case Debugger::WARNING:
        return "WARNING";
    case Debugger::ERROR:
        return "ERROR";
    }
    // Reached only by a value that is none of the three severities.
    return "UNKNOWN";
}

int64_t NowEpochMilliseconds()
{
    // Falls back to the system clock so that lines written without a running engine still carry
    // epoch milliseconds.
    if (Engine::Application::IsInitialised())
        return Engine::Application::GetClock().EpochMilliseconds();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The call chain above the public logging operation that called this, one frame per line. Both
// functions on the path here must stay real calls for the frames to be skipped right.
[[gnu::noinline]] std::string CaptureCallerTrace()
{
    constexpr int FRAMES_TO_SKIP = 2; // this function and the public operation
    // Deeper call chains are cut off here: 64 frames less the 2 skipped leave at most 62 lines.
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    // Nothing is left above the public operation; going on would pass a count of zero or less.
    if (count <= FRAMES_TO_SKIP)
        return {};
    char** symbols = ::backtrace_symbols(frames + FRAMES_TO_SKIP, count - FRAMES_TO_SKIP);
    std::string trace;
    for (int i = 0; i < count - FRAMES_TO_SKIP; ++i)
    {
        if (!trace.empty())
            trace += '\n';
        // backtrace_symbols gives null when it cannot get memory; the raw addresses are then
        // written as decimal numbers.
        trace +=
            symbols ? symbols[i] : std::to_string(reinterpret_cast<uintptr_t>(frames[i + FRAMES_TO_SKIP]));
    }
    // The strings share one block with the array, so this single call releases them, and freeing
    // null does nothing.
    std::free(symbols);
    return trace;
}

// Channel -1 is the default one, and while the table is empty any number resolves to it. Once
// there is a table, other numbers must lie inside it: with 50 channels 0 to 49 are valid and 50
// throws. The reference may point into the table, so don't keep it across another Init.
const Debugger::System& ChannelFor(int32_t system)
{
    State& s = S();
    if (system == -1 || s.systems.empty())
        return s.defaultSystem;
    if (system < 0 || static_cast<size_t>(system) >= s.systems.size())
        throw std::out_of_range("Debugger: channel " + std::to_string(system) + " is outside the table of " +
                                std::to_string(s.systems.size()) + " channels");
    return s.systems[static_cast<size_t>(system)];
}

// The table printers need a channel of the table itself.
const Debugger::System& TableChannel(int32_t system, const char* operation)
{
    // Stricter than ChannelFor: -1 and an empty table throw here too.
    State& s = S();
    if (system < 0 || static_cast<size_t>(system) >= s.systems.size())
        throw std::out_of_range(std::string("Debugger.") + operation + ": channel " + std::to_string(system) +
                                " is outside the table of " + std::to_string(s.systems.size()) + " channels");
    return s.systems[static_cast<size_t>(system)];
}

void ReportFileProblem(const std::filesystem::path& file, const char* what, const std::string& reason)
{
    // Goes straight to the engine log, because the file is the very thing that failed.
    Engine::Log::Error("Debugger: the log file \"" + file.string() + "\" could not be " + what + " (" +
                       reason + "); logging goes on without a log file");
}

void OpenLogFile()
{
    State& s = S();
    // A file left open by an earlier Init is closed first, so its buffered lines are on disk
    // before it is copied.
    Debugger::CloseFileStream();
    if (!Engine::DataFolder::IsSet())
    {
        Engine::Log::Error(
            "Debugger: there is no persistent data folder; logging goes on without a log file");
        return;
    }
    // Another game's log lives there, or nothing can be written; the store has said so in its line.
    if (Engine::DataFolder::Unusable())
        return;
    s.logFolder = Engine::DataFolder::Get();
    const std::filesystem::path current = s.logFolder / Debugger::SAVE_FILE;
    const std::filesystem::path previous = s.logFolder / Debugger::PREVIOUS_SAVE_FILE;
    try
    {
        if (std::filesystem::exists(current))
        {
            // copy_file fails when its target exists, so the older log has to go first. One
            // previous log is kept.
            if (std::filesystem::exists(previous))
                std::filesystem::remove(previous);
            std::filesystem::copy_file(current, previous);
            // The stream below opens in append mode; without this removal it would carry on the
            // old log.
            std::filesystem::remove(current);
        }
    }
    catch (const std::exception& e)
    {
        ReportFileProblem(current, "rotated", e.what());
        // logStream stays null on this path, and Route then skips the file.
        return;
    }
    auto stream = std::make_unique<std::ofstream>(current, std::ios::out | std::ios::app | std::ios::binary);
    if (!stream->is_open())
    {
        ReportFileProblem(current, "opened", std::error_code(errno, std::generic_category()).message());
        return;
    }
    s.logStream = std::move(stream);
}

void CreateAssertManager()
{
    State& s = S();
    // Without a running engine there is no scene to hold the object, so assertManager stays as it
    // was.
    if (!Engine::Application::IsInitialised())
        return;
    // A repeated Init replaces the manager along with its queue and ignored keys; the old one's
    // OnDestroy restores the time scale if its dialog is open.
    if (AssertManager* old = s.assertManager.Get())
        Engine::Object::Destroy(old->GameObject());
    Engine::GameObject& object = Engine::GameObject::Create("AssertManager");
    Engine::Object::DontDestroyOnLoad(&object);
    s.assertManager = &object.AddComponent<AssertManager>();
}

void ApplySettingsObject()
{
    const Engine::Ref<DebuggerSettingsScriptable> settings =
        Engine::Resources::Load<DebuggerSettingsScriptable>(Debugger::DEBUGGER_SETTINGS_RESOURCES_PATH);
    if (!settings)
        return;
    // SetLoggingEnabled throws for a channel outside the table, so the table must be filled by now
    // and each setting must name a channel in it.
    for (const DebuggerSetting& setting : settings->DebuggerSettings())
        Debugger::SetLoggingEnabled(setting.IsEnabled(), setting.DebugSystem());
}

// Works in turn with ServerObjectAsString, with level as the nesting depth. The caller has already
// indented the first line, so only the inner lines and the closing bracket get tabs here.
std::string ValueAsServerText(const nlohmann::json& value, int32_t level)
{
    if (value.is_object())
        return Debugger::ServerObjectAsString(value, level);
    if (value.is_array())
    {
        if (value.empty())
            return "[]";
        // At level 0 an array of 1 and 2 becomes an opening bracket, the lines "1," and "2" behind
        // one tab each, and a closing bracket without a tab.
        std::string out = "[\n";
        for (size_t i = 0; i < value.size(); ++i)
        {
            out += Debugger::GetTabs(level + 1) + ValueAsServerText(value[i], level + 1);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        return out + Debugger::GetTabs(level) + "]";
    }
    if (value.is_string())
        return "\"" + value.get<std::string>() + "\"";
    if (value.is_null())
        return "null";
    return value.dump();
}
} // namespace

std::string Debugger::GetColour(int32_t colour)
{
    static constexpr const char* COLOURS[] = {"C0C0C0FF", "FF0000FF", "00FFFFFF",
                                              "00FF00FF", "FFFF00FF", "000000FF"};
    // A number below 0 or above BLACK gets WHITE's entry, so callers receive a colour for any
    // integer.
    if (colour < 0 || colour > BLACK)
        return COLOURS[WHITE];
    return COLOURS[colour];
}

void Debugger::Init(std::span<const std::string_view> gameSystems)
{
    State& s = S();
    if (!s.runScoped && Engine::Application::IsInitialised())
    {
        // Run-scoped: the channels stay usable until every scene object has gone at shutdown.
        Engine::Application::AddSystem(Engine::SystemSlot::RUN_SCOPE, std::make_unique<DebuggerRunScope>());
        s.runScoped = true;
    }

    OpenLogFile();

    const std::span<const std::string_view> shared = SharedSystems::Names();
    const size_t length = gameSystems.size() + SHARED_CHANNELS - 1;
    // Replaces the whole table, so a repeated Init puts each channel's switch back to its default.
    s.systems.assign(length, System{});
    // Game names follow the 46 shared ones, so index 45 is the last shared channel and index 47
    // takes gameSystems[1].
    for (size_t i = 0; i < length; ++i)
        s.systems[i].name = std::string(i < SHARED_CHANNELS ? shared[i] : gameSystems[i - SHARED_CHANNELS]);

    CreateAssertManager();
    ApplySettingsObject();
}

[[gnu::noinline]] void Debugger::Log(std::string_view log, Severity severity, int32_t system, Colour colour)
{
    if (severity == ERROR)
    {
        // Captured here and not in Route, because the number of skipped frames counts on the
        // public operation calling CaptureCallerTrace directly.
        const std::string trace = CaptureCallerTrace();
        Route(log, severity, system, &trace);
    }
    else
        Route(log, severity, system, nullptr);
}

void Debugger::Log(std::string_view log, int32_t system, Colour colour)
{
    Route(log, MESSAGE, system, nullptr);
}

void Debugger::Warning(std::string_view log, int32_t system)
{
    Route(log, WARNING, system, nullptr);
}

[[gnu::noinline]] void Debugger::Error(std::string_view log)
{
    const std::string trace = CaptureCallerTrace();
    Route(log, ERROR, -1, &trace);
}

// The trace is taken only after the condition has failed, so a passing assert costs one test. A
// failed one is logged as an error on the default channel and execution goes on.
[[gnu::noinline]] void Debugger::Assert(bool condition, std::string_view message)
{
    if (condition)
        return;
    const std::string trace = CaptureCallerTrace();
    Route(message, ERROR, -1, &trace);
}

void Debugger::Route(std::string_view log, Severity severity, int32_t system, const std::string* stackTrace)
{
    State& s = S();
    // Looked up before any filtering, so a wrong channel number throws even when the message would
    // have been dropped.
    const System& channel = ChannelFor(system);

    // True when the level contains each bit of the severity. The level governs the file alone; the
    // switch below does not look at it.
    if ((severity & ~s.loggingLevel) == 0 && channel.enableLogging && s.logStream)
    {
        std::ofstream& file = *s.logStream;
        file << NowEpochMilliseconds() << " :: " << SeverityName(severity) << " :: " << channel.name
             << " :: " << log << '\n';
        // An error may be the last thing the process says.
        if (severity == ERROR)
            file.flush();
    }

    // For the engine log a disabled channel silences plain messages only; its warnings and errors
    // still appear, while the file drops all three.
    switch (severity)
    {
    case MESSAGE:
        if (channel.enableLogging)
            Engine::Log::Info("\n" + channel.name + " :: " + std::string(log));
        break;
    case WARNING:
        Engine::Log::Warning("\n" + channel.name + " :: " + std::string(log));
        break;
    case ERROR:
    {
        const std::string trace = stackTrace ? *stackTrace : std::string();
        // An ignored trace keeps the error out of the engine log only; its line in the file has
        // already been written.
        if (s.ignoreDebug.count(trace) != 0)
            break;
        Engine::Log::Write(Engine::LogType::Error, "\nERROR :: " + std::string(log), trace);
        break;
    }
    default:
        break;
    }
}

void Debugger::SetLoggingEnabled(bool enabled, int32_t system)
{
    State& s = S();
    // The default channel -1 is refused as well, so its switch cannot be changed from here.
    if (system < 0 || static_cast<size_t>(system) >= s.systems.size())
        throw std::out_of_range("Debugger.SetLoggingEnabled: channel " + std::to_string(system) +
                                " is outside the table of " + std::to_string(s.systems.size()) + " channels");
    s.systems[static_cast<size_t>(system)].enableLogging = enabled;
}

bool Debugger::IsLoggingEnabled(int32_t system)
{
    return ChannelFor(system).enableLogging;
}

void Debugger::EnableAllSystems(bool enable)
{
    // Reaches the table's channels only; the default channel keeps its switch.
    for (System& system : S().systems)
        system.enableLogging = enable;
}

void Debugger::SetLoggingLevel(int32_t level)
{
    S().loggingLevel = level;
}

int32_t Debugger::GetLoggingLevel()
{
    return S().loggingLevel;
}

void Debugger::EnableDebugPopups(bool enabled)
{
    S().popupsEnabled = enabled;
}

bool Debugger::PopupsEnabled()
{
    return S().popupsEnabled;
}

void Debugger::IgnoreStackTrace(const std::string& stackTrace)
{
    // Matched as a whole, so the text must equal a captured trace exactly, line breaks included.
    S().ignoreDebug.insert(stackTrace);
}

void Debugger::FlushFileStream()
{
    if (std::ofstream* file = S().logStream.get())
        file->flush();
}

void Debugger::CloseFileStream()
{
    State& s = S();
    // Closing twice does no harm. After a close, file logging stays off until Init opens a new
    // file.
    if (s.logStream)
    {
        s.logStream->close();
        s.logStream.reset();
    }
}

bool Debugger::IsFileOpen()
{
    return S().logStream != nullptr;
}

std::filesystem::path Debugger::LogFilePath()
{
    const State& s = S();
    // Prefers the folder the log was last opened in, then the current data folder. With neither,
    // the result is the bare file name, a relative path.
    const std::filesystem::path folder =
        !s.logFolder.empty()
            ? s.logFolder
            : (Engine::DataFolder::IsSet() ? Engine::DataFolder::Get() : std::filesystem::path());
    return folder / SAVE_FILE;
}

std::filesystem::path Debugger::PreviousLogFilePath()
{
    return LogFilePath().parent_path() / PREVIOUS_SAVE_FILE;
}

const std::vector<Debugger::System>& Debugger::GetSystems()
{
    return S().systems;
}

const Debugger::System& Debugger::GetSystem(int32_t system)
{
    return ChannelFor(system);
}

Engine::Ref<AssertManager> Debugger::GetAssertManager()
{
    // Holds none before Init, and also when Init ran without the engine.
    return S().assertManager;
}

void Debugger::LogHashtableAsJson(std::string_view message, const nlohmann::json& hashtable, int32_t system)
{
    // Checked before the table is turned into text, so a disabled channel does not pay for the
    // dump.
    if (!TableChannel(system, "LogHashtableAsJson").enableLogging)
        return;
    Route(std::string(message) + " :: " + hashtable.dump(), MESSAGE, system, nullptr);
}

void Debugger::PrintHashTableAsServerObject(const nlohmann::json& hashtable, std::string_view name,
                                            int32_t system)
{
    if (!TableChannel(system, "PrintHashTableAsServerObject").enableLogging)
        return;
    Route(std::string(name) + ":" + ServerObjectAsString(hashtable, 0), MESSAGE, system, nullptr);
}

void Debugger::PrintDictionaryAsServerObject(const std::map<std::string, std::string>& dictionary,
                                             std::string_view name, int32_t system)
{
    if (!TableChannel(system, "PrintDictionaryAsServerObject").enableLogging)
        return;
    // Copied into a JSON object to share one formatter; the values stay strings, so a 5 prints in
    // quotes.
    nlohmann::json table = nlohmann::json::object();
    for (const auto& [key, value] : dictionary)
        table[key] = value;
    Route(std::string(name) + ":" + ServerObjectAsString(table, 0), MESSAGE, system, nullptr);
}

void Debugger::PrintHashTableKeys(const nlohmann::json& hashtable, std::string_view name, int32_t system)
{
    if (!TableChannel(system, "PrintHashTableKeys").enableLogging)
        return;
    std::string text = std::string(name) + ":";
    // Lists top-level keys only. Anything but an object leaves just the name and the colon.
    if (hashtable.is_object())
        for (const auto& item : hashtable.items())
            text += "\n" + GetTabs(1) + "\"" + item.key() + "\"";
    Route(text, MESSAGE, system, nullptr);
}

std::string Debugger::ServerObjectAsString(const nlohmann::json& hashtable, int32_t level)
{
    // Other values go to ValueAsServerText, which hands objects back here, so the recursion goes
    // one level deeper each time and ends at plain values.
    if (!hashtable.is_object())
        return ValueAsServerText(hashtable, level);
    if (hashtable.empty())
        return "{}";
    std::string out = "{\n";
    // The iteration gives no index, so this counts down to leave the comma off after the last
    // entry.
    size_t remaining = hashtable.size();
    for (const auto& item : hashtable.items())
    {
        out += GetTabs(level + 1) + "\"" + item.key() + "\": " + ValueAsServerText(item.value(), level + 1);
        out += --remaining > 0 ? ",\n" : "\n";
    }
    return out + GetTabs(level) + "}";
}

std::string Debugger::GetTabs(int32_t level)
{
    // A negative level is raised to 0; cast to size_t it would become a huge length and the string
    // constructor would throw.
    return std::string(static_cast<size_t>(std::max<int32_t>(0, level)), '\t');
}
