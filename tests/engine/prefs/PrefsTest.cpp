/*
 * Runs the Prefs store against real files in a temporary folder: values are set in memory, written
 * by Save(), dropped by Reset() and read back by Load(). Tests damage or remove prefs.json and its
 * .bak and .tmp companions by hand, then check the values, the files left on disk and the
 * collected log lines. Prefs, DataFolder and Log are process-wide, so the fixture sets them up
 * before a test and puts them back afterwards. Reset() plays the restart of the game: without it,
 * a check after Load() could pass on values still in memory.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/DataFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Engine::Log;
using Engine::LogType;
using Engine::Prefs;

// A fresh data folder per test, the store empty, log lines collected instead of printed.
class PrefsTest : public ::testing::Test
{
protected:
    // The listener goes in before the folder is set and the store reset, so whatever those two
    // calls log is collected as well. Tests that count lines after preparing their own folder
    // clear m_log first.
    void SetUp() override
    {
        // mkdtemp overwrites the six trailing X characters in place, so it needs a writable,
        // null-terminated buffer. Afterwards pattern itself holds the name of the folder that was
        // created.
        std::string pattern = (fs::temp_directory_path() / "stumpcut-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        Log::SetConsoleEnabled(false);
        // The callback captures this, so the listener must be gone before the fixture object is.
        // The returned id is kept for TearDown() to remove it.
        m_listener = Log::AddListener(
            [this](const std::string& message, const std::string&, LogType type) {
                m_log.push_back({type, message});
            });
        Engine::DataFolder::Set(m_folder);
        Prefs::Reset();
    }

    // Runs even when the test body stopped at a failed ASSERT. The crash point is therefore
    // cleared here too: one left armed would cut short a save in the next test. The data folder is
    // let go with an empty path before its files are deleted.
    void TearDown() override
    {
        Prefs::SimulateCrashForTesting(Prefs::CrashPoint::None);
        Prefs::Reset();
        Engine::DataFolder::Set({});
        Log::RemoveListener(m_listener);
        Log::SetConsoleEnabled(true);
        fs::remove_all(m_folder);
    }

    fs::path PathOf(const std::string& name) const { return m_folder / name; }

    // Replaces the whole file. The stream is a temporary, so it is flushed and closed at the end
    // of the statement and the bytes are there for the next call. Binary mode keeps them exact for
    // later comparison.
    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }

    // Gives the exact bytes. A file that cannot be opened reads as an empty string, so comparing
    // with non-empty text also proves that the file exists.
    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(PathOf(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Matches at position 0 only: "prefs.json.corrupt-" does not pick up a name starting with
    // "prefs.json.bak.corrupt-", while "prefs.json.tmp" does match "prefs.json.tmp-1-1". The
    // directory order is unspecified, so index the result only after checking that it has one
    // element.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
        {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0)
            {
                names.push_back(name);
            }
        }
        return names;
    }

    // Returns the messages of one type, oldest first, counted since the last m_log.clear().
    std::vector<std::string> Lines(LogType type) const
    {
        std::vector<std::string> lines;
        for (const auto& [t, message] : m_log)
        {
            if (t == type)
            {
                lines.push_back(message);
            }
        }
        return lines;
    }

    // Saves {"x": first}, then {"x": second}: prefs.json holds second, prefs.json.bak first.
    void SaveTwoGenerations(int32_t first, int32_t second)
    {
        // It takes the second Save() to turn the first file into the backup. Entries set before
        // the call go into both generations. The closing Reset() empties memory, so the caller's
        // Load() has to take x from disk. A failed ASSERT here leaves just this helper; the
        // calling test goes on.
        Prefs::SetInt("x", first);
        ASSERT_TRUE(Prefs::Save());
        Prefs::SetInt("x", second);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Reset();
    }

    fs::path m_folder;
    int m_listener = 0;
    std::vector<std::pair<LogType, std::string>> m_log;
};
} // namespace

TEST_F(PrefsTest, ValuesComeBackExactlyAfterAReload)
{
    // Values that a careless text format would change: 0.1 and 1/3 have no exact binary form,
    // 16777216 is 2^24, where floats stop holding every integer, and the last three are the
    // largest float, the smallest denormal and negative zero.
    const float floats[] = {0.5f,
                            0.1f,
                            1.0f / 3.0f,
                            1e-12f,
                            -2.5e-7f,
                            16777216.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            -0.0f};
    for (size_t i = 0; i < std::size(floats); ++i)
    {
        Prefs::SetFloat("f" + std::to_string(i), floats[i]);
    }
    Prefs::SetInt("min", std::numeric_limits<int32_t>::min());
    Prefs::SetInt("max", std::numeric_limits<int32_t>::max());
    // The text needs JSON escapes for the quote, the backslash and the newline, and ends with a
    // two-byte UTF-8 character that must come back as the same bytes.
    Prefs::SetString("text", "quote \" slash \\ newline \n \xC3\xA9");
    Prefs::SetString("empty", "");
    ASSERT_TRUE(Prefs::Save());

    Prefs::Reset();
    EXPECT_FALSE(Prefs::HasKey("min"));
    Prefs::Load();

    for (size_t i = 0; i < std::size(floats); ++i)
    {
        // The default 99 is not among the written values, so a key lost on the way cannot pass for
        // a loaded one.
        const float read = Prefs::GetFloat("f" + std::to_string(i), 99.0f);
        EXPECT_EQ(read, floats[i]) << i;
        // -0.0f == 0.0f is true, so the comparison above would miss a lost sign.
        EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << i;
    }
    EXPECT_EQ(Prefs::GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Prefs::GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Prefs::GetString("text"), "quote \" slash \\ newline \n \xC3\xA9");
    // GetString() also returns "" for a missing key; HasKey() is what tells a stored empty string
    // from no entry.
    EXPECT_TRUE(Prefs::HasKey("empty"));
    EXPECT_TRUE(m_log.empty());

    // The file is the documented shape, readable by other tools.
    const nlohmann::json file = nlohmann::json::parse(ReadFile("prefs.json"));
    EXPECT_EQ(file["version"], 1);
    EXPECT_EQ(file["entries"]["max"], nlohmann::json({{"i", 2147483647}}));
    EXPECT_EQ(file["entries"]["f0"], nlohmann::json({{"f", 0.5}}));
    // Widened to double, 0.1f would print as 0.10000000149011612. The short text shows that a
    // float is stored with just the digits it needs to read back the same.
    EXPECT_EQ(file["entries"]["f1"]["f"].dump(), "0.1");
    EXPECT_EQ(file["entries"]["empty"], nlohmann::json({{"s", ""}}));
}

TEST_F(PrefsTest, ReadingAKeyAsAnotherTypeGivesTheDefault)
{
    Prefs::SetInt("level", 5);
    Prefs::SetFloat("decay", 0.25f);
    Prefs::SetString("name", "saw");

    EXPECT_EQ(Prefs::GetInt("level"), 5);
    // Nothing is converted between types: level holds the int 5, yet asking for a float gives the
    // caller's 1.5, not 5.0. Where no default is passed, as for "name" below, the result is zero
    // or an empty string.
    EXPECT_EQ(Prefs::GetFloat("level", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("level", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("decay", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("name"), 0.0f);
    EXPECT_EQ(Prefs::GetInt("missing", -3), -3);
    EXPECT_EQ(Prefs::GetString("missing"), "");

    // A set replaces the key's type.
    Prefs::SetFloat("level", 2.0f);
    EXPECT_EQ(Prefs::GetInt("level", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("level"), 2.0f);

    Prefs::DeleteKey("level");
    EXPECT_FALSE(Prefs::HasKey("level"));
    EXPECT_TRUE(Prefs::HasKey("decay"));
}

TEST_F(PrefsTest, CrashBeforeTheRenameKeepsTheLastGoodFile)
{
    // Both points lie before the new file takes the name prefs.json, so the same outcome is
    // expected of them: the old file untouched and a temporary one left over.
    const Prefs::CrashPoint crashPoints[] = {Prefs::CrashPoint::AfterTempWritten,
                                             Prefs::CrashPoint::AfterBackupKept};
    for (const Prefs::CrashPoint crashPoint : crashPoints)
    {
        SCOPED_TRACE(static_cast<int>(crashPoint));
        // SetUp() runs once per test, not once per loop pass, so the folder and the store are
        // emptied by hand for the second crash point.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        Prefs::Reset();
        Prefs::SetInt("coins", 100);
        ASSERT_TRUE(Prefs::Save());
        const std::string good = ReadFile("prefs.json");

        Prefs::SetInt("coins", 250);
        Prefs::SimulateCrashForTesting(crashPoint);
        EXPECT_FALSE(Prefs::Save());
        // Disarmed before the checks, as the save of 300 further down has to run to its end.
        Prefs::SimulateCrashForTesting(Prefs::CrashPoint::None);
        EXPECT_EQ(ReadFile("prefs.json"), good);
        // The leftover proves that the save got as far as writing its temporary file. Had it
        // failed earlier, prefs.json would be unchanged too and the check above would prove
        // little.
        EXPECT_FALSE(FilesStartingWith("prefs.json.tmp").empty());

        // Next start: the complete old file wins, the unfinished one is cleared away.
        Prefs::Reset();
        Prefs::Load();
        EXPECT_EQ(Prefs::GetInt("coins"), 100);
        EXPECT_TRUE(FilesStartingWith("prefs.json.tmp").empty());
        EXPECT_TRUE(FilesStartingWith("prefs.json.corrupt").empty());

        // A full save after the recovery shows that the interrupted one leaves nothing behind that
        // blocks later saves.
        Prefs::SetInt("coins", 300);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Reset();
        Prefs::Load();
        EXPECT_EQ(Prefs::GetInt("coins"), 300);
    }
}

TEST_F(PrefsTest, TornTempFileOrOnlyABackupStillGivesTheLastGoodData)
{
    // From here prefs.json holds x = 2 and the backup x = 1, so the value read tells which file
    // was used.
    SaveTwoGenerations(1, 2);

    // A half-written temporary file next to the real one.
    WriteFile("prefs.json.tmp", "{\"version\": 1, \"entries\": {\"x\": {\"i\"");
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("x"), 2);
    EXPECT_TRUE(Lines(LogType::Error).empty());

    // prefs.json gone, the backup and a torn temporary file left.
    Prefs::Reset();
    fs::remove(PathOf("prefs.json"));
    WriteFile("prefs.json.tmp", "{\"vers");
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("x"), 1);
    // No value was set since Load(), yet this save must write: prefs.json is missing, and the data
    // taken from the backup has to be put back under that name.
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(nlohmann::json::parse(ReadFile("prefs.json"))["entries"]["x"]["i"], 1);
}

TEST_F(PrefsTest, UnreadableFileIsKeptAsideAndTheBackupIsUsed)
{
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // Each of these makes the file unusable as a whole, whether it fails to parse or parses into
    // the wrong shape or version. The binary case passes its length of 3 because it starts with a
    // null byte; built from the bare literal, the string would be empty and repeat the first case.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", "{\"version\": 1, \"entries\": {\"x\": {\"i\": 7"},
        {"not an object", "[1, 2]"},
        {"newer version", "{\"version\": 2, \"entries\": {}}"},
        {"entries not an object", "{\"version\": 1, \"entries\": []}"},
        {"binary", std::string("\x00\xFF\x10", 3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // Cleared per case, as the check below expects exactly one error line for this file alone.
        m_log.clear();
        SaveTwoGenerations(1, 2);
        WriteFile("prefs.json", c.bytes);

        Prefs::Load();
        EXPECT_EQ(Prefs::GetInt("x"), 1);
        const std::vector<std::string> aside = FilesStartingWith("prefs.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        // The copy must match byte for byte, so that whatever the player had in the file can still
        // be recovered by hand.
        EXPECT_EQ(ReadFile(aside[0]), c.bytes);
        const std::vector<std::string> errors = Lines(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(PathOf("prefs.json").string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside[0]), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("using the backup"), std::string::npos) << errors[0];

        // Saving afterwards writes a new file and leaves the broken one alone.
        Prefs::SetInt("y", 9);
        ASSERT_TRUE(Prefs::Save());
        EXPECT_EQ(ReadFile(aside[0]), c.bytes);
        Prefs::Reset();
        Prefs::Load();
        // x comes from the backup that was loaded and y from the save after it, so the new file
        // carries the recovered data on and not just the latest change.
        EXPECT_EQ(Prefs::GetInt("x"), 1);
        EXPECT_EQ(Prefs::GetInt("y"), 9);
    }
}

TEST_F(PrefsTest, AMalformedEntryIsKeptAsideAndTheNewerFilesOtherEntriesLoad)
{
    struct Case
    {
        const char* what;
        const char* entry;
    };
    // These files are sound JSON with the right version; only the entry for x is wrong. 4294967296
    // is 2^32, which a plain cast to 32 bits would turn into 0, so the range has to be checked
    // before narrowing.
    const Case cases[] = {
        {"unknown entry tag", R"({"q": 7})"},
        {"int out of range", R"({"i": 4294967296})"},
        {"two tags", R"({"i": 1, "s": "one"})"},
        {"not an object", R"("seven")"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_log.clear();
        Prefs::SetInt("level", 1);
        SaveTwoGenerations(1, 2); // the backup holds level 1, x 1
        // The raw string stops inside the entries object, and c.entry plus two braces close it.
        // The first case gives {"version": 1, "entries": {"level": {"i": 2}, "x": {"q": 7}}}.
        const std::string bytes =
            std::string(R"({"version": 1, "entries": {"level": {"i": 2}, "x": )") + c.entry + "}}";
        WriteFile("prefs.json", bytes);

        Prefs::Load();
        EXPECT_EQ(Prefs::GetInt("level"), 2); // the newer file's, not the backup's
        EXPECT_FALSE(Prefs::HasKey("x"));
        // Both sides are parsed before comparing, so spacing in the kept text does not matter.
        EXPECT_EQ(nlohmann::json::parse(Prefs::GetString("x_unreadable")), nlohmann::json::parse(c.entry));
        const std::vector<std::string> aside = FilesStartingWith("prefs.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        // The original file is copied aside even though its good entries are used, because the
        // next save replaces prefs.json.
        EXPECT_EQ(ReadFile(aside[0]), bytes);
        const std::vector<std::string> errors = Lines(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(aside[0]), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(R"("x" is kept as "x_unreadable")"), std::string::npos) << errors[0];

        // The kept entry is an ordinary one from now on: saved, loaded, never the cause of a fallback.
        ASSERT_TRUE(Prefs::Save());
        Prefs::Reset();
        Prefs::Load();
        EXPECT_EQ(Prefs::GetInt("level"), 2);
        EXPECT_EQ(nlohmann::json::parse(Prefs::GetString("x_unreadable")), nlohmann::json::parse(c.entry));
        // Still the one line from the first load: reading the saved file added no error.
        EXPECT_EQ(Lines(LogType::Error).size(), 1u);
    }
}

TEST_F(PrefsTest, TextKeptAsideNeverReplacesTextKeptEarlier)
{
    // KeepAside() returns the key it really used, which callers must take instead of the one they
    // asked for. The same text again gets the same key; different text moves on to a numbered one.
    EXPECT_EQ(Prefs::KeepAside("x_unreadable", "first"), "x_unreadable");
    EXPECT_EQ(Prefs::KeepAside("x_unreadable", "first"), "x_unreadable"); // kept once
    EXPECT_EQ(Prefs::KeepAside("x_unreadable", "second"), "x_unreadable_2");
    Prefs::SetInt("y_unreadable", 3); // an entry of another type is not text kept aside
    // The stored int 3 and the text "3" look alike, but the type decides: the int keeps its key
    // and the text goes to y_unreadable_2.
    EXPECT_EQ(Prefs::KeepAside("y_unreadable", "3"), "y_unreadable_2");
    EXPECT_EQ(Prefs::GetString("x_unreadable"), "first");
    EXPECT_EQ(Prefs::GetString("x_unreadable_2"), "second");
    EXPECT_EQ(Prefs::GetInt("y_unreadable"), 3);
}

TEST_F(PrefsTest, BothFilesUnreadableStartsFromTheReadableEntries)
{
    // This backup parses, but its entry bad holds a string under the integer tag. With prefs.json
    // beyond use, its readable entries are the best data there is.
    const std::string backup =
        "{\"version\": 1, \"entries\": {\"good\": {\"i\": 4}, \"bad\": {\"i\": \"four\"}}}";
    WriteFile("prefs.json", "garbage");
    WriteFile("prefs.json.bak", backup);

    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("good"), 4);
    EXPECT_FALSE(Prefs::HasKey("bad"));
    // Compared as exact text: the entry is kept in compact form, without the space that the file
    // had after the colon.
    EXPECT_EQ(Prefs::GetString("bad_unreadable"), R"({"i":"four"})");
    ASSERT_EQ(FilesStartingWith("prefs.json.corrupt-").size(), 1u);
    ASSERT_EQ(FilesStartingWith("prefs.json.bak.corrupt-").size(), 1u);
    EXPECT_EQ(ReadFile(FilesStartingWith("prefs.json.corrupt-")[0]), "garbage");
    EXPECT_EQ(ReadFile(FilesStartingWith("prefs.json.bak.corrupt-")[0]), backup);
    const std::vector<std::string> errors = Lines(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The count covers good alone; bad is kept as text but does not count as readable. One line
    // reports both files.
    EXPECT_NE(errors[0].find("starting from the 1 readable entry"), std::string::npos) << errors[0];

    // A first start (no files at all) says nothing.
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    m_log.clear();
    Prefs::Load();
    EXPECT_TRUE(m_log.empty());
}

TEST_F(PrefsTest, FileDamagedAfterLoadIsNotTakenAsTheBackup)
{
    SaveTwoGenerations(1, 2);
    Prefs::Load();
    // Damage done behind the store's back: memory holds the good x = 2 and Load() has already
    // passed, so Save() is the one that has to notice.
    WriteFile("prefs.json", "{broken");

    Prefs::SetInt("x", 3);
    ASSERT_TRUE(Prefs::Save());
    ASSERT_EQ(FilesStartingWith("prefs.json.corrupt-").size(), 1u);
    EXPECT_EQ(ReadFile(FilesStartingWith("prefs.json.corrupt-")[0]), "{broken");
    // The backup stays at the older x = 1. Moving the current file there unchecked would replace
    // the last good generation with "{broken".
    EXPECT_EQ(nlohmann::json::parse(ReadFile("prefs.json.bak"))["entries"]["x"]["i"], 1);
    EXPECT_EQ(nlohmann::json::parse(ReadFile("prefs.json"))["entries"]["x"]["i"], 3);
    EXPECT_EQ(Lines(LogType::Error).size(), 1u);
}

TEST_F(PrefsTest, DeleteAllThenSaveLeavesAnEmptyStore)
{
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "two");
    ASSERT_TRUE(Prefs::Save());

    // DeleteAll() works on memory; the file keeps its entries until the Save() below.
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("a"));
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reset();
    Prefs::Load();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(nlohmann::json::parse(ReadFile("prefs.json")),
              nlohmann::json::parse("{\"version\": 1, \"entries\": {}}"));
    // The previous generation is still on disk as the backup.
    EXPECT_EQ(nlohmann::json::parse(ReadFile("prefs.json.bak"))["entries"]["b"]["s"], "two");
}

TEST_F(PrefsTest, AFolderThatCannotBeMadeStopsSavingWithOneLine)
{
    WriteFile("not-a-folder", "x");
    // A folder below a regular file cannot be created whatever the user's rights are, so this
    // fails even when the tests run as root.
    Engine::DataFolder::Set(PathOf("not-a-folder") / "data");
    // Cleared after Set(), so the single line expected below has to come from the saves.
    m_log.clear();

    Prefs::SetInt("a", 1);
    EXPECT_FALSE(Prefs::Save());
    Prefs::SetInt("a", 2);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(Prefs::GetInt("a"), 2);
    EXPECT_TRUE(Prefs::SavingStopped());
    const std::vector<std::string> errors = Lines(LogType::Error);
    // Two failed saves, one line: a game that saves often must not fill the log with the same
    // message.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot be created"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("this run does not save"), std::string::npos) << errors[0];
}

TEST_F(PrefsTest, FailedSaveKeepsValuesInMemoryAndSaysSo)
{
    Prefs::SetInt("a", 1);
    // The folder was usable at start and is gone (a file in its place) by the save.
    fs::remove_all(m_folder);
    // Unlike the test before, the folder was fine when it was set, so the failure shows up in the
    // write itself and is reported as a failed save.
    std::ofstream(m_folder) << "x";
    m_log.clear();

    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    const std::vector<std::string> errors = Lines(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("could not save"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("stay in memory"), std::string::npos) << errors[0];
}

TEST_F(PrefsTest, NonFiniteFloatIsNotSavedAndDoesNotSpoilTheFile)
{
    // JSON has no NaN, and nlohmann::json writes it as null, which would not read back as a float.
    // The entry is left out with a warning, and the save as a whole still succeeds.
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetInt("kept", 1);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Lines(LogType::Warning).size(), 1u);

    Prefs::Reset();
    Prefs::Load();
    EXPECT_FALSE(Prefs::HasKey("nan"));
    EXPECT_EQ(Prefs::GetInt("kept"), 1);
    EXPECT_TRUE(Lines(LogType::Error).empty());
}

TEST_F(PrefsTest, ASecondGameOnTheFolderReadsButNeverWrites)
{
    WriteFile("prefs.json", "{\"version\": 1, \"entries\": {\"a\": {\"i\": 1}}}");
    WriteFile("prefs.json.tmp-1-1", "{\"vers"); // the other game's save in progress
    // The first game's lock, as another process holds it.
    Engine::DataFolder::Set({});
    // A flock belongs to the open file, not to the process, so a second descriptor opened here can
    // play the other game inside one test process.
    const int other = ::open(PathOf("stumpcut.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    // LOCK_NB makes this fail at once if the fixture's own hold on the folder was not released,
    // where a plain LOCK_EX would hang the test.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    Engine::DataFolder::Set(m_folder);
    m_log.clear();

    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    Prefs::SetInt("a", 2);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(ReadFile("prefs.json"), "{\"version\": 1, \"entries\": {\"a\": {\"i\": 1}}}");
    // A leftover temporary file is normally cleared away on loading. Here it belongs to a running
    // save, so a run without the lock has to leave it alone.
    EXPECT_EQ(ReadFile("prefs.json.tmp-1-1"), "{\"vers");
    const std::vector<std::string> errors = Lines(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("in use by another running game; this run does not save"), std::string::npos)
        << errors[0];

    // Once the other game is gone the folder is this one's.
    ::close(other);
    // Closing the descriptor frees the lock, but this run found the folder taken when it was set.
    // Letting go and setting it again gives it a new try.
    Engine::DataFolder::Set({});
    Engine::DataFolder::Set(m_folder);
    Prefs::Load();
    Prefs::SetInt("a", 3);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(FilesStartingWith("prefs.json.tmp").empty());
}

// What keeps a browser's data folder: a notice after every save that wrote the file, and only then.
TEST_F(PrefsTest, SavedIsSentOnlyWhenTheFileWasWritten)
{
    int saved = 0;
    // The address of owner serves as the listener's key, for adding here and for removal at the
    // end; its value is not used.
    const int owner = 0;
    Prefs::Saved().Add(Engine::Event<>::Listener(&owner, [&saved] { ++saved; }));

    Prefs::SetInt("a", 1);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(Prefs::Save()); // nothing changed: nothing written
    EXPECT_EQ(saved, 1);

    Prefs::SetInt("a", 2);
    Prefs::SimulateCrashForTesting(Prefs::CrashPoint::AfterTempWritten);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(saved, 1);
    Prefs::SimulateCrashForTesting(Prefs::CrashPoint::None);
    // The change to 2 is still unsaved after the simulated crash, so the next Save() has something
    // to write and really reaches the missing folder.
    fs::remove_all(m_folder);
    std::ofstream(m_folder) << "x"; // the folder is a file now: the save fails
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(saved, 1);
    // The lambda refers to the local counter, so it has to be removed before this function
    // returns, or a later test's save would call into a dead stack frame.
    Prefs::Saved().Remove(Engine::Event<>::Listener::Key(&owner));
}
