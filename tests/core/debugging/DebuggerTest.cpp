/*
 * Follows log calls from the Debugger's static interface to two outputs, the engine console and
 * the log file. Debugger::Init builds the channel table, switches channels on from a settings
 * asset, rotates the previous log, opens a new one and creates the assert manager; before it,
 * warnings and errors still reach the console. ConsoleCapture records what arrives at the console
 * and ReadText reads the file back, while SettingsAssets gives a test its own asset folder. The
 * table and the open file are static state, so tests that call Init make a World first, whose
 * restart clears them.
 */
#include "core/debugging/Debugger.h"
#include "core/debugging/AssertManager.h"
#include "core/debugging/DebuggerSettingsScriptable.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/World.h"
#include "framework/FrameworkTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// One console call as the listener received it. The message keeps its leading newline, and the
// stack trace is the value that IgnoreStackTrace takes.
struct Line
{
    std::string message;
    std::string stackTrace;
    Engine::LogType type;
};

// What reaches the engine console, through its listener (the console itself is silenced).
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        // Silencing stops the console output but not the listeners, so messages still arrive in
        // lines.
        Engine::Log::SetConsoleEnabled(false);
        // The listener keeps this object's address, so the capture has to stay where it was built
        // until the destructor takes the listener out.
        m_token = Engine::Log::AddListener(
            [this](const std::string& message, const std::string& trace, Engine::LogType type) {
                lines.push_back({message, trace, type});
            });
    }
    ~ConsoleCapture()
    {
        Engine::Log::RemoveListener(m_token);
        Engine::Log::SetConsoleEnabled(true);
    }
    std::vector<Line> lines;

private:
    int m_token = 0;
};

std::string ReadText(const fs::path& path)
{
    // Binary mode keeps newlines as written. A file that cannot be opened reads as an empty
    // string, not as an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An asset folder of its own, holding only a debugger settings object; removed at the end.
class SettingsAssets
{
public:
    explicit SettingsAssets(const nlohmann::json& settings)
    {
        // The counter separates folders within one process and the process id separates test
        // processes running at once: the first two of process 4242 end in -4242-0 and -4242-1.
        static int counter = 0;
        m_folder = fs::temp_directory_path() / ("stumpcut-debugger-assets-" + std::to_string(::getpid()) +
                                                "-" + std::to_string(counter++));
        fs::create_directories(m_folder / "Resources/DebuggerSettings");
        // The temporary stream closes at the end of this statement, so the settings are on disk
        // before a World reads them.
        std::ofstream(m_folder / "Resources/DebuggerSettings/DebuggerSettings.asset.json") << settings.dump();
    }
    ~SettingsAssets()
    {
        // Passing an error code selects the overload that reports failure instead of throwing, as
        // an exception leaving a destructor would end the process.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    const fs::path& Folder() const { return m_folder; }

private:
    fs::path m_folder;
};

// Lists the named channels as enabled; a channel left out is simply absent and stays off. The
// nested braces become JSON objects because every inner pair starts with a string.
nlohmann::json SettingsEnabling(std::initializer_list<const char*> systems)
{
    nlohmann::json list = nlohmann::json::array();
    for (const char* system : systems)
        list.push_back({{"m_debugSystem", system}, {"m_isEnabled", true}});
    return {{"type", "DebuggerSettingsScriptable"}, {"m_debuggerSettings", list}};
}

struct DebuggerFixture : ::testing::Test
{
    DebuggerFixture() { PXCore::RegisterFrameworkTypes(); }
    ConsoleCapture console;
};

// A call site of its own, so its stack trace can be told apart from the others.
void FailAtTheSaveSite()
{
    Debugger::Error("save failed");
}
void FailAtTheLoadSite()
{
    Debugger::Error("load failed");
}
} // namespace

TEST_F(DebuggerFixture, BeforeInitOnlyWarningsAndErrorsReachTheConsoleAndNothingIsWritten)
{
    Engine::Testing::World world;
    Debugger::Log("boot", SharedSystems::AUDIO);
    Debugger::Warning("careful", SharedSystems::AUDIO);
    Debugger::Error("broken");

    ASSERT_EQ(console.lines.size(), 2u);
    EXPECT_EQ(console.lines[0].message, "\nDEFAULT :: careful"); // no table yet: the default channel
    EXPECT_EQ(console.lines[0].type, Engine::LogType::Warning);
    EXPECT_EQ(console.lines[1].message, "\nERROR :: broken");
    EXPECT_EQ(console.lines[1].type, Engine::LogType::Error);
    EXPECT_FALSE(Debugger::IsFileOpen());
    EXPECT_FALSE(fs::exists(world.DataFolder() / Debugger::SAVE_FILE));
    // The table is still empty, so even a valid shared channel has no entry to switch.
    EXPECT_THROW(Debugger::SetLoggingEnabled(true, SharedSystems::AUDIO), std::out_of_range);
}

TEST_F(DebuggerFixture, InitBuildsTheChannelTableFromTheSharedAndTheGameNames)
{
    Engine::Testing::World world;
    Debugger::Init(SharedSystems::Names());

    // Passing the shared names as game names makes both halves equal: indices 0 to 45 are the
    // shared channels and 46 to 91 the game's, with the last name given dropped as the count
    // marker.
    const std::vector<Debugger::System>& table = Debugger::GetSystems();
    ASSERT_EQ(table.size(), 92u); // 46 shared channels, then the game enumeration's 46 without its marker
    EXPECT_EQ(table[0].name, "SERVER");
    EXPECT_EQ(table[SharedSystems::SAVE_DATA].name, "SAVE_DATA");
    EXPECT_EQ(table[45].name, "ANALYTICS_V2");
    EXPECT_EQ(table[46].name, "SERVER");
    EXPECT_EQ(table[91].name, "ANALYTICS_V2");

    const std::string_view gameNames[] = {"CHAINSAW", "STUMP", "MAX_GAME_SYSTEMS"};
    // A second Init replaces the game half instead of adding to it: 46 shared + 3 names - 1 marker
    // = 48, so the last valid index is 47.
    Debugger::Init(gameNames);
    ASSERT_EQ(Debugger::GetSystems().size(), 48u);
    EXPECT_EQ(Debugger::GetSystems()[46].name, "CHAINSAW");
    EXPECT_EQ(Debugger::GetSystems()[47].name, "STUMP");

    EXPECT_THROW(Debugger::SetLoggingEnabled(true, 48), std::out_of_range);
    EXPECT_THROW(Debugger::SetLoggingEnabled(true, -1), std::out_of_range); // the default channel stays off
    EXPECT_THROW(Debugger::Log("x", 48), std::out_of_range);
    EXPECT_NO_THROW(Debugger::Log("x", -1));
}

TEST_F(DebuggerFixture, ChannelSwitchesAndTheSeverityMaskDecideConsoleAndFile)
{
    Engine::Testing::World world;
    Debugger::Init(SharedSystems::Names());
    const std::string epoch = std::to_string(world.Clock().EpochMilliseconds());

    // A channel that is off: a message goes nowhere, a warning to the console only.
    Debugger::Log("music on", SharedSystems::AUDIO);
    Debugger::Warning("no sound list", SharedSystems::AUDIO);
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0].message, "\nAUDIO :: no sound list");
    EXPECT_EQ(console.lines[0].type, Engine::LogType::Warning);

    // On, with only warnings written to the file: the message still shows on the console.
    Debugger::SetLoggingEnabled(true, SharedSystems::AUDIO);
    // The level is a mask for the file alone. "no sound list" came while the channel was off and
    // "music off" is masked out, so "clip missing" is the single line the file gets.
    Debugger::SetLoggingLevel(Debugger::WARNING);
    Debugger::Log("music off", SharedSystems::AUDIO);
    Debugger::Warning("clip missing", SharedSystems::AUDIO);
    ASSERT_EQ(console.lines.size(), 3u);
    EXPECT_EQ(console.lines[1].message, "\nAUDIO :: music off");
    EXPECT_EQ(console.lines[1].type, Engine::LogType::Log);

    // A severity outside the enumeration reaches neither.
    Debugger::Log("odd", static_cast<Debugger::Severity>(0x1000), SharedSystems::AUDIO);
    EXPECT_EQ(console.lines.size(), 3u);

    // A warning may still sit in the stream's buffer; without this the file read next could be
    // empty.
    Debugger::FlushFileStream();
    EXPECT_EQ(ReadText(Debugger::LogFilePath()), epoch + " :: WARNING :: AUDIO :: clip missing\n");
}

TEST_F(DebuggerFixture, AnErrorFlushesTheFileSoNothingBeforeItIsLost)
{
    Engine::Testing::World world;
    Debugger::Init(SharedSystems::Names());
    Debugger::SetLoggingEnabled(true, SharedSystems::SAVE_DATA);
    const std::string epoch = std::to_string(world.Clock().EpochMilliseconds());

    Debugger::Log("writing buckets", SharedSystems::SAVE_DATA);
    Debugger::Log("bucket unreadable", Debugger::ERROR, SharedSystems::SAVE_DATA);

    // Read while the file is still open: the error pushed both lines out.
    EXPECT_EQ(ReadText(Debugger::LogFilePath()), epoch + " :: MESSAGE :: SAVE_DATA :: writing buckets\n" +
                                                     epoch + " :: ERROR :: SAVE_DATA :: bucket unreadable\n");
    ASSERT_EQ(console.lines.size(), 2u);
    EXPECT_EQ(console.lines[1].message, "\nERROR :: bucket unreadable"); // errors name no channel
}

TEST_F(DebuggerFixture, AnErrorFromAnIgnoredCallChainIsSilentWhileOtherSitesStillShow)
{
    Engine::Testing::World world;
    Debugger::Init(SharedSystems::Names());

    // The whole call chain counts, so both errors come from the same line of one loop (its bound is
    // opaque to the compiler, so the loop stays a loop).
    volatile int attempts = 2;
    std::string trace;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        const size_t before = console.lines.size();
        FailAtTheSaveSite();
        // First pass: before is 0 and one line arrives, so its trace is stored and ignored. Second
        // pass: before is 1, the same call chain adds nothing, and the count stays at 1.
        if (trace.empty() && console.lines.size() > before)
        {
            trace = console.lines.back().stackTrace;
            Debugger::IgnoreStackTrace(trace);
        }
    }
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(console.lines.size(), 1u);
    FailAtTheLoadSite();
    ASSERT_EQ(console.lines.size(), 2u);
    EXPECT_EQ(console.lines[1].message, "\nERROR :: load failed");
    EXPECT_NE(console.lines[1].stackTrace, trace);
}

TEST_F(DebuggerFixture, InitRotatesTheLogSoThePreviousFileHoldsTheLastRun)
{
    Engine::Testing::World world;
    std::ofstream(world.DataFolder() / Debugger::PREVIOUS_SAVE_FILE) << "two runs ago\n";
    std::ofstream(world.DataFolder() / Debugger::SAVE_FILE) << "last run\n";

    // Rotation shifts by one place: "last run" takes over the previous file, "two runs ago" is
    // gone, and the current file starts empty.
    Debugger::Init(SharedSystems::Names());
    EXPECT_TRUE(Debugger::IsFileOpen());
    EXPECT_EQ(ReadText(world.DataFolder() / Debugger::PREVIOUS_SAVE_FILE), "last run\n");
    EXPECT_EQ(ReadText(world.DataFolder() / Debugger::SAVE_FILE), "");
}

TEST_F(DebuggerFixture, ALogFileThatCannotBeRotatedOrOpenedLeavesLoggingOnTheConsole)
{
    struct Case
    {
        const char* what;
        const char* blockedFile; // made a folder with something in it, so no file operation succeeds
    };
    const Case cases[] = {
        {"the previous log cannot be removed", Debugger::PREVIOUS_SAVE_FILE},
        {"the current log cannot be copied", Debugger::SAVE_FILE},
    };
    for (const Case& c : cases)
    {
        Engine::Testing::World world;
        // A folder that is not empty can be neither deleted by a plain remove nor opened as a
        // file, which makes the failure independent of access rights.
        fs::create_directories(world.DataFolder() / c.blockedFile / "inside");
        if (std::string(c.blockedFile) == Debugger::PREVIOUS_SAVE_FILE)
            std::ofstream(world.DataFolder() / Debugger::SAVE_FILE) << "last run\n";
        // The capture spans both cases, so lines of the first must not satisfy the checks of the
        // second.
        console.lines.clear();

        EXPECT_NO_THROW(Debugger::Init(SharedSystems::Names())) << c.what;
        EXPECT_FALSE(Debugger::IsFileOpen()) << c.what;
        ASSERT_FALSE(console.lines.empty()) << c.what;
        EXPECT_EQ(console.lines[0].type, Engine::LogType::Error) << c.what;
        EXPECT_NE(console.lines[0].message.find("logging goes on without a log file"), std::string::npos)
            << console.lines[0].message;

        // The rest of Init happened: channels exist and log to the console.
        EXPECT_EQ(Debugger::GetSystems().size(), 92u) << c.what;
        EXPECT_TRUE(Debugger::GetAssertManager()) << c.what;
        Debugger::Warning("still here", SharedSystems::CORE);
        EXPECT_EQ(console.lines.back().message, "\nCORE :: still here") << c.what;
    }
}

TEST_F(DebuggerFixture, TheSettingsObjectSwitchesChannelsByValueIncludingTheCountMarker)
{
    // Declared before the World, so the asset folder is deleted after the engine run that reads
    // from it has ended.
    const SettingsAssets assets(SettingsEnabling({"SAVE_DATA", "MAX_SYSTEMS"}));
    Engine::Testing::World world(1.0 / 60.0, {720.0f, 1280.0f}, assets.Folder());
    Debugger::Init(SharedSystems::Names());

    EXPECT_TRUE(Debugger::IsLoggingEnabled(SharedSystems::SAVE_DATA));
    EXPECT_TRUE(Debugger::IsLoggingEnabled(46)); // MAX_SYSTEMS is 46: the game half's SERVER
    EXPECT_EQ(Debugger::GetSystem(46).name, "SERVER");
    // SERVER appears twice in the table, at 0 and at 46; enabling by value touches the second and
    // leaves the first off.
    EXPECT_FALSE(Debugger::IsLoggingEnabled(SharedSystems::SERVER));
    EXPECT_FALSE(Debugger::IsLoggingEnabled(SharedSystems::AUDIO));
}

TEST_F(DebuggerFixture, WithoutASettingsObjectEveryChannelStartsOff)
{
    const SettingsAssets assets(nlohmann::json::object());
    // The constructor writes the file whatever it is given, so it is removed here; the folder
    // remains and holds no settings object.
    fs::remove(assets.Folder() / "Resources/DebuggerSettings/DebuggerSettings.asset.json");
    Engine::Testing::World world(1.0 / 60.0, {720.0f, 1280.0f}, assets.Folder());
    Debugger::Init(SharedSystems::Names());
    for (const Debugger::System& system : Debugger::GetSystems())
        EXPECT_FALSE(system.enableLogging) << system.name;
}

TEST_F(DebuggerFixture, TheGamesSettingsObjectListsEveryChannelSortedByName)
{
    Engine::Testing::World world;
    const Engine::Ref<DebuggerSettingsScriptable> shipped =
        Engine::Resources::Load<DebuggerSettingsScriptable>(Debugger::DEBUGGER_SETTINGS_RESOURCES_PATH);
    ASSERT_TRUE(shipped);
    const DebuggerSettingsScriptable fresh;
    // One more than the 46 shared channels, since the count marker can be listed as well.
    ASSERT_EQ(fresh.DebuggerSettings().size(), 47u);
    ASSERT_EQ(shipped->DebuggerSettings().size(), fresh.DebuggerSettings().size());
    for (size_t i = 0; i < fresh.DebuggerSettings().size(); ++i)
    {
        // The enabled flags are not compared: a fresh object has them all off, while the shipped
        // one turns on SCREEN_MANAGER at least.
        EXPECT_EQ(shipped->DebuggerSettings()[i].DebugSystem(), fresh.DebuggerSettings()[i].DebugSystem())
            << i;
        EXPECT_FALSE(fresh.DebuggerSettings()[i].IsEnabled());
        if (i > 0)
            EXPECT_LT(fresh.DebuggerSettings()[i - 1].SystemName(), fresh.DebuggerSettings()[i].SystemName());
    }
    EXPECT_EQ(fresh.DebuggerSettings().front().SystemName(), "ADS");

    // The start screen line the command line checks for goes through the screen manager's channel.
    Debugger::Init(SharedSystems::Names());
    EXPECT_TRUE(Debugger::IsLoggingEnabled(SharedSystems::SCREEN_MANAGER));
}

TEST_F(DebuggerFixture, TheEngineShuttingDownClosesTheFileAndForgetsTheTable)
{
    Engine::Testing::World world;
    Debugger::Init(SharedSystems::Names());
    Debugger::SetLoggingEnabled(true, SharedSystems::CORE);
    Debugger::Log("first run", SharedSystems::CORE);
    ASSERT_TRUE(Debugger::IsFileOpen());

    // Nothing has asked for a flush and no error followed the line, so finding it later shows that
    // closing wrote it. Init is not called again before the read, as it would rotate this file
    // away.
    world.Restart();
    EXPECT_FALSE(Debugger::IsFileOpen());
    EXPECT_TRUE(Debugger::GetSystems().empty());
    EXPECT_FALSE(Debugger::GetAssertManager());
    // What the first run buffered reached the file when it closed.
    EXPECT_NE(ReadText(world.DataFolder() / Debugger::SAVE_FILE).find("CORE :: first run"),
              std::string::npos);
}

TEST_F(DebuggerFixture, ColoursMapInValueOrderAndUnknownValuesAreWhite)
{
    const std::pair<int32_t, const char*> cases[] = {
        {Debugger::WHITE, "C0C0C0FF"},
        {Debugger::RED, "FF0000FF"},
        {Debugger::BLUE, "00FFFFFF"},
        {Debugger::GREEN, "00FF00FF"},
        {Debugger::YELLOW, "FFFF00FF"},
        {Debugger::BLACK, "000000FF"},
        {6, "C0C0C0FF"},
        {-1, "C0C0C0FF"},
    };
    for (const auto& [colour, hex] : cases)
        EXPECT_EQ(Debugger::GetColour(colour), hex) << colour;
}

TEST_F(DebuggerFixture, TablePrintersNeedAChannelOfTheTableAndPrintOnlyWhenItIsOn)
{
    Engine::Testing::World world;
    Debugger::Init(SharedSystems::Names());
    // Keys are kept sorted, not in the order given, so gift comes out second although it is listed
    // last. {1, 2} becomes an array, while the pair with a string key becomes an object.
    const nlohmann::json table = {
        {"coins", 5}, {"name", "Oak"}, {"rings", {1, 2}}, {"tree", {{"done", true}}}, {"gift", nullptr}};

    // The channel has to exist before its switch matters, so a missing or unknown one throws
    // instead of being skipped like a channel that is off; 92 is one past the last index, 91.
    EXPECT_THROW(Debugger::LogHashtableAsJson("state", table), std::out_of_range);
    EXPECT_THROW(Debugger::PrintHashTableAsServerObject(table), std::out_of_range);
    EXPECT_THROW(Debugger::PrintHashTableKeys(table, "object", 92), std::out_of_range);

    Debugger::LogHashtableAsJson("state", table, SharedSystems::SERVER_OBJECT);
    EXPECT_TRUE(console.lines.empty()); // the channel is off

    Debugger::SetLoggingEnabled(true, SharedSystems::SERVER_OBJECT);
    Debugger::LogHashtableAsJson("state", table, SharedSystems::SERVER_OBJECT);
    // LogHashtableAsJson above prints the table as one compact line; the two server object
    // printers put each entry on a line of its own, indented by one tab per level.
    Debugger::PrintHashTableAsServerObject(table, "player", SharedSystems::SERVER_OBJECT);
    Debugger::PrintDictionaryAsServerObject({{"id", "7"}}, "request", SharedSystems::SERVER_OBJECT);
    ASSERT_EQ(console.lines.size(), 3u);
    EXPECT_EQ(console.lines[0].message, "\nSERVER_OBJECT :: state :: " + table.dump());
    EXPECT_EQ(console.lines[1].message, "\nSERVER_OBJECT :: player:{\n"
                                        "\t\"coins\": 5,\n"
                                        "\t\"gift\": null,\n"
                                        "\t\"name\": \"Oak\",\n"
                                        "\t\"rings\": [\n"
                                        "\t\t1,\n"
                                        "\t\t2\n"
                                        "\t],\n"
                                        "\t\"tree\": {\n"
                                        "\t\t\"done\": true\n"
                                        "\t}\n"
                                        "}");
    EXPECT_EQ(console.lines[2].message, "\nSERVER_OBJECT :: request:{\n\t\"id\": \"7\"\n}");
    EXPECT_EQ(Debugger::GetTabs(3), "\t\t\t");
    EXPECT_EQ(Debugger::GetTabs(0), "");
}
