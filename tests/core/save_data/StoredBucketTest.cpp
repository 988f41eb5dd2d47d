/*
 * Checks the form in which the store's buckets are saved and what a new start makes of entries
 * that are foreign, damaged or only partly written. Values go from the typed setters into a JSON
 * object, then through GZip and Base64 into one preference entry, and the preference store as a
 * whole goes to disk. The tests save through the store or plant text in an entry, then read back
 * with the typed getters. MakeStore works on entries still in memory, while Relaunch begins a new
 * run from the file, so planted text needs Prefs::Save before it.
 */
#include "SaveStoreFixture.h"

#include "core/save_data/Base64.h"
#include "core/save_data/BucketDebug.h"
#include "core/save_data/BucketUseStats.h"
#include "core/save_data/GZip.h"
#include "engine/core/Errors.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using PXCore::SaveData::Base64;
using PXCore::SaveData::BucketBase;
using PXCore::SaveData::GZip;
using SaveStoreTesting::SaveStoreTest;

namespace
{
using Game = BucketGameplaySubmodule;
using Json = nlohmann::json;

// The inner object of a stored bucket, decoded step by step as an outside tool would.
Json DecodeStored(const std::string& stored)
{
    // Undoes the layers from the outside in: wrapper object, Base64, GZip, inner object. A missing
    // member makes at() throw and bad text makes parse() throw, and either one fails the calling
    // test.
    const Json wrapper = Json::parse(stored);
    EXPECT_EQ(wrapper.size(), 3u) << stored;
    EXPECT_EQ(wrapper.at("version"), "0.0.1.0");
    EXPECT_EQ(wrapper.at("compressed"), true);
    std::string zipped;
    EXPECT_TRUE(Base64::Decode(wrapper.at("data").get<std::string>(), zipped));
    std::string inner;
    GZip::Decompress(zipped, inner, SIZE_MAX);
    return Json::parse(inner);
}

// Builds the wrapper by hand around any inner text, even text that is not valid JSON, so damage
// can be placed below the compression layer. Encode adds to the end of the string that already
// holds the opening part, so only the closing quote and brace remain to be added. Base64 text
// needs no JSON escaping.
std::string StoredForm(const std::string& innerText)
{
    std::string zipped;
    GZip::Compress(innerText, zipped);
    std::string stored = R"({"version":"0.0.1.0","compressed":true,"data":")";
    Base64::Encode(zipped, stored);
    return stored + "\"}";
}

// Reads in binary mode so that no line ending is translated. A file that cannot be opened gives an
// empty string, which the JSON parse in the caller then refuses.
std::string FileText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

TEST_F(SaveStoreTest, TheStoredBucketIsTheWrappedGZipOfTheInnerObject)
{
    // The sub-key is joined to the key with no separator, so "upgrade_decay" and "speed" become
    // "upgrade_decayspeed". An empty sub-key leaves the key as it is.
    Store().SetFloat(Game::UPGRADE_DECAY, "speed", 0.5f);
    Store().SetInt(Game::UPGRADE_MANAGER_UPGRADE, "offline_earnings", 3);
    Store().SetLong(Game::SIMPLE_BANK_MONEY, {}, 12345678901234);
    Store().Save();

    const std::string stored = Engine::Prefs::GetString(Game::BUCKET_KEY);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It also fixes the order of the wrapper's members, which a comparison of parsed JSON would
    // not notice.
    EXPECT_EQ(stored.rfind(R"({"version":"0.0.1.0","compressed":true,"data":")", 0), 0u) << stored;
    const Json inner = DecodeStored(stored);
    // Comparing parsed objects ignores spacing and member order but not kinds: the long has to be
    // a string of digits, while the int and the float are plain numbers.
    EXPECT_EQ(inner, Json::parse(R"({"upgrade_decayspeed": 0.5, "upgrade_manager_upgradeoffline_earnings": 3,
                                     "simple_bank_money": "12345678901234"})"));
    // And it reached the preference file on disk.
    const Json file = Json::parse(FileText(Engine::Prefs::FilePath()));
    // The file files each entry under a letter for its kind, and "s" holds a string.
    EXPECT_EQ(file.at("entries").at(Game::BUCKET_KEY).at("s"), stored);
}

TEST_F(SaveStoreTest, StoredBucketsOfOtherFormsLoad)
{
    // GNU gzip -9 of a named file (name and time in the header), Base64 wrapped at 40 columns.
    const std::string otherGZip = "{\"version\":\"0.0.1.0\",\"compressed\":true,\"data\":"
                                  "\"H4sICL+5K2sCA2lubmVyLmpzb24Aq1ZKLi0qSs0r\\n"
                                  "ia8oULJSMDTSUVAqLUgvSkxJjU9JTU6sLC5ITU0B\\n"
                                  "yhjoGZkC5YozcwtyUuOTEvOy43Pz81IrgVJKhkbG\\n"
                                  "JqZm5haWBiCWUi0A9anqs1UAAAA=\"}";
    // The inner object with no wrapper around it.
    const std::string plain =
        R"({"current_xp": 12, "upgrade_decayspeed": 0.25, "simple_bank_money": "12345678901234"})";
    // With "compressed" false the values sit beside the flag itself, and there is no "data"
    // member.
    const std::string notCompressed = R"({"compressed": false, "current_xp": 12, "upgrade_decayspeed": 0.25,
                                          "simple_bank_money": "12345678901234"})";
    // All three texts carry the same values, so one set of checks serves them. In the first, the
    // doubled backslashes reach the JSON parser as \n escapes, so the Base64 text holds real line
    // breaks that decoding has to skip.
    for (const std::string& stored : {otherGZip, plain, notCompressed})
    {
        Engine::Prefs::SetString(Game::BUCKET_KEY, stored);
        MakeStore();
        EXPECT_EQ(Store().GetInt(Game::EXP_MANAGER_CURRENT_XP), 12) << stored;
        // 0.25 has an exact binary form, so comparing for equality is sound here.
        EXPECT_EQ(Store().GetFloat(Game::UPGRADE_DECAY, "speed"), 0.25f) << stored;
        EXPECT_EQ(Store().GetLong(Game::SIMPLE_BANK_MONEY), 12345678901234) << stored;
        EXPECT_FALSE(Engine::Prefs::HasKey(std::string(Game::BUCKET_KEY) + "_unreadable"));
    }
    // The collected lines are not cleared between the forms, so this one count covers every load
    // above.
    EXPECT_EQ(ErrorsContaining(Game::BUCKET_KEY), 0);
}

TEST_F(SaveStoreTest, AnIntMinimumReadsBackAsAnInt)
{
    // The two values lie on either side of the int range: -2147483648 is the smallest int, and
    // 2147483648 is one more than the largest.
    Engine::Prefs::SetString(Game::BUCKET_KEY,
                             StoredForm(R"({"best_score0":-2147483648,"best_score1":2147483648})"));
    MakeStore();
    // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
    // sign in front would have a wider type.
    EXPECT_EQ(Store().GetInt(Game::SCORE_MANAGER_BEST_SCORE, "0"), -2147483647 - 1);
    // 2147483648 is a power of two, so the float holds it exactly. A whole number too large for an
    // int can still be read as a float.
    EXPECT_EQ(Store().GetFloat(Game::SCORE_MANAGER_BEST_SCORE, "1"), 2147483648.0f);
    EXPECT_EQ(Store().GetInt(Game::SCORE_MANAGER_BEST_SCORE, "1", 7), 7); // a long: not an int
}

TEST_F(SaveStoreTest, AStoredValueOfTheWrongKindReadsAsItsDefaultAndIsKeptAside)
{
    using Stats = PXCore::SaveData::BucketUseStats;
    using PXCore::SaveData::SaveDataManager;
    // One stored value whose kind does not match its getter. The inner text also holds a sound
    // second value, which shows that the damage stays limited to its own key.
    struct Case
    {
        const char* bucketKey;
        const char* inner;
        const char* key;
        // Passes a default unlike the stored value where the getter takes one, so a true result
        // means that the stored value was not used.
        std::function<bool(SaveDataManager&)> readsTheDefault;
        // The kind and value as the error line words them, such as float 2.5.
        const char* found;
    };
    // Numbers are sorted by size: 3000000000 is above the int maximum of 2147483647 and is
    // therefore reported as a long. A bare 1700000000000 is refused even by GetLong, because longs
    // are stored as strings.
    const Case cases[] = {
        {Stats::BUCKET_KEY, R"({"stats_boot_count":"3","stats_session_count":4})", "stats_boot_count",
         [](SaveDataManager& s) { return s.GetInt(Stats::STATS_BOOT_COUNT, {}, 7) == 7; }, R"(string "3")"},
        {Stats::BUCKET_KEY, R"({"stats_boot_count":2.5,"stats_session_count":4})", "stats_boot_count",
         [](SaveDataManager& s) { return s.GetInt(Stats::STATS_BOOT_COUNT, {}, 7) == 7; }, "float 2.5"},
        {Stats::BUCKET_KEY, R"({"stats_boot_count":3000000000,"stats_session_count":4})", "stats_boot_count",
         [](SaveDataManager& s) { return !s.GetBool(Stats::STATS_BOOT_COUNT); }, "long 3000000000"},
        {Stats::BUCKET_KEY, R"({"current_install_version":5,"stats_session_count":4})",
         "current_install_version",
         [](SaveDataManager& s) { return s.GetString(Stats::CURRENT_INSTALL_VERSION, {}, "d") == "d"; },
         "int 5"},
        {Stats::BUCKET_KEY, R"({"stats_install_time":1700000000000,"stats_session_count":4})",
         "stats_install_time",
         [](SaveDataManager& s) { return s.GetLong(Stats::STATS_INSTALL_TIME, {}, 7) == 7; },
         "long 1700000000000"},
        {Game::BUCKET_KEY, R"({"upgrade_decayspeed":"fast","current_xp":4})", "upgrade_decayspeed",
         [](SaveDataManager& s) { return s.GetFloat(Game::UPGRADE_DECAY, "speed", 0.5f) == 0.5f; },
         R"(string "fast")"},
        {Game::BUCKET_KEY, R"({"unlocked_itemshats":[1,2],"current_xp":4})", "unlocked_itemshats",
         [](SaveDataManager& s) { return s.GetList<std::string>(Game::UNLOCKED_ITEMS, "hats").empty(); },
         "list [1,2]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.inner);
        // Clears the side entry of the case before. Left in place, it would push this case's text
        // to a key with a number added.
        Engine::Prefs::DeleteAll();
        Engine::Prefs::SetString(c.bucketKey, c.inner); // the plain stored form
        Engine::Prefs::Save();
        // Makes the counts below belong to this case alone.
        m_lines.clear();
        Relaunch();

        EXPECT_TRUE(c.readsTheDefault(Store()));
        EXPECT_TRUE(c.readsTheDefault(Store())); // and again, without a second report
        EXPECT_EQ(
            ErrorsContaining("\"" + std::string(c.bucketKey) + "\" holds \"" + c.key + "\" as " + c.found),
            1);
        // Together with the check above, this shows that the one report is the whole output: no
        // second error under other wording came with it.
        EXPECT_EQ(ErrorsContaining("SaveData"), 1);
        const std::string sideEntry = std::string(c.bucketKey) + "_unreadable";
        const Json kept = Json::parse(c.inner).at(c.key);
        // The doubled braces make a JSON object with one member, for example
        // {"stats_boot_count":"3"}. Only the bad pair is kept aside, not the whole bucket.
        EXPECT_EQ(Json::parse(Engine::Prefs::GetString(sideEntry)), Json({{c.key, kept}}));

        // The bad value is not written back; the rest of the bucket is, and the kept text stays.
        SaveAndRelaunch();
        // The entry was planted in the plain form, yet decoding now expects the wrapper: the save
        // rewrote the bucket although no setter was called.
        const Json inner = DecodeStored(Engine::Prefs::GetString(c.bucketKey));
        EXPECT_FALSE(inner.contains(c.key)) << inner;
        EXPECT_EQ(inner.size(), 1u) << inner;
        EXPECT_EQ(Json::parse(Engine::Prefs::GetString(sideEntry)), Json({{c.key, kept}}));
        // The lines were not cleared before the second run, so the count staying at 1 means that
        // this run had nothing more to report.
        EXPECT_EQ(ErrorsContaining("SaveData"), 1);
    }
}

TEST_F(SaveStoreTest, ABucketEntryStoredAsANumberIsKeptAsideAndTheBucketStartsEmpty)
{
    const std::string sideEntry = std::string(Game::BUCKET_KEY) + "_unreadable";
    // The entry itself has the wrong preference kind here, so there is no text to parse at all.
    for (const bool asFloat : {false, true})
    {
        Engine::Prefs::DeleteAll();
        if (asFloat)
            Engine::Prefs::SetFloat(Game::BUCKET_KEY, 0.5f);
        else
            Engine::Prefs::SetInt(Game::BUCKET_KEY, 5);
        Engine::Prefs::Save();
        m_lines.clear();
        Relaunch();

        EXPECT_EQ(ErrorsContaining("\"BUCKET_GAMEPLAYSUBMODULE\""), 1) << asFloat;
        EXPECT_TRUE(Store().GetBucketByStorageKey(Game::BUCKET_KEY)->GetData().empty()) << asFloat;
        // A number cannot be copied as text, so it is kept as a small object with its kind letter:
        // 5 becomes {"i":5}.
        const std::string stored = asFloat ? R"({"f":0.5})" : R"({"i":5})";
        EXPECT_EQ(Engine::Prefs::GetString(sideEntry), stored) << asFloat;

        Store().SetInt(Game::EXP_MANAGER_CURRENT_XP, {}, 9);
        SaveAndRelaunch();
        EXPECT_EQ(Store().GetInt(Game::EXP_MANAGER_CURRENT_XP), 9) << asFloat;
        EXPECT_EQ(Engine::Prefs::GetString(sideEntry), stored) << asFloat;
    }
}

TEST_F(SaveStoreTest, AnUnreadableBucketStartsEmptyAndItsTextIsKeptAside)
{
    std::string badGZip = StoredForm(R"({"current_xp":3})");
    // Changes one Base64 character so that decoding still works but the GZip check fails. The
    // stored text ends in a quote and a brace, so the eighth character from its end is the sixth
    // from the end of the Base64. That falls within the last six bytes, and the GZip trailer is
    // eight bytes long.
    char& trailer = badGZip[badGZip.size() - 8]; // inside the CRC and length
    // Choosing between two letters guarantees a real change whatever stood there.
    trailer = trailer == 'A' ? 'B' : 'A';
    // Each text fails at a different layer, from the outer parse down to the inner one. The number
    // 1e39 is valid JSON but exceeds the largest float, about 3.4e38, and that costs the whole
    // bucket rather than one value.
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{\"current_xp\": 3"},
        {"not an object", "[1, 2, 3]"},
        {"a number beyond the float range", R"({"upgrade_decayspeed": 1e39})"},
        {"bad Base64", R"({"version":"0.0.1.0","compressed":true,"data":"%%%%"})"},
        {"no data", R"({"version":"0.0.1.0","compressed":true})"},
        {"bad GZip", badGZip},
        {"inner text not an object", StoredForm("[\"current_xp\"]")},
        {"inner text not JSON", StoredForm("{\"current_xp\":")},
    };
    const std::string sideEntry = std::string(Game::BUCKET_KEY) + "_unreadable";
    for (const auto& [what, text] : cases)
    {
        // Without this, the text kept for the case before would still hold the key, and this one
        // would go under another.
        Engine::Prefs::DeleteKey(sideEntry);
        Engine::Prefs::SetString(Game::BUCKET_KEY, text);
        Engine::Prefs::Save();
        m_lines.clear();
        Relaunch();

        EXPECT_EQ(ErrorsContaining("\"BUCKET_GAMEPLAYSUBMODULE\""), 1) << what;
        EXPECT_TRUE(Store().GetBucketByStorageKey(Game::BUCKET_KEY)->GetData().empty()) << what;
        // The complete entry is kept exactly as it was, unlike a value of the wrong kind, where
        // only its pair is set aside.
        EXPECT_EQ(Engine::Prefs::GetString(sideEntry), text) << what;

        // Saving the bucket again replaces its entry but never the kept text.
        Store().SetInt(Game::EXP_MANAGER_CURRENT_XP, {}, 9);
        SaveAndRelaunch();
        EXPECT_EQ(Store().GetInt(Game::EXP_MANAGER_CURRENT_XP), 9) << what;
        EXPECT_EQ(Engine::Prefs::GetString(sideEntry), text) << what;
    }
}

TEST_F(SaveStoreTest, ALaterDifferentUnreadableTextDoesNotReplaceAnEarlierOne)
{
    const std::string sideEntry = std::string(Game::BUCKET_KEY) + "_unreadable";
    Engine::Prefs::SetString(Game::BUCKET_KEY, "first damage");
    // Nothing is saved between the starts, so the second one meets the same damaged text again.
    MakeStore();
    MakeStore(); // the same text again is kept once
    EXPECT_FALSE(Engine::Prefs::HasKey(sideEntry + "_2"));
    Engine::Prefs::SetString(Game::BUCKET_KEY, "second damage");
    MakeStore();
    EXPECT_EQ(Engine::Prefs::GetString(sideEntry), "first damage");
    EXPECT_EQ(Engine::Prefs::GetString(sideEntry + "_2"), "second damage");
    // The other buckets were not touched.
    EXPECT_FALSE(Engine::Prefs::HasKey("BUCKET_USE_STATS_unreadable"));
}

// A save that stops at any step leaves the next start with either every old bucket or every new one.
TEST_F(SaveStoreTest, ASaveStoppedAtAnyStepLeavesTheOldOrTheNewBuckets)
{
    using Stats = PXCore::SaveData::BucketUseStats;
    // Puts the same number into three different buckets, so a save that reached only some of them
    // shows up as unequal values.
    const auto writeGeneration = [this](int generation)
    {
        Store().SetInt(Stats::STATS_BOOT_COUNT, {}, generation);
        Store().SetInt(Game::EXP_MANAGER_CURRENT_XP, {}, generation);
        Store().SetString(PXCore::SaveData::BucketDebug::DEBUGGER_SETTINGS, {}, std::to_string(generation));
    };
    const auto generationOnDisk = [this]
    {
        const int stats = Store().GetInt(Stats::STATS_BOOT_COUNT);
        EXPECT_EQ(Store().GetInt(Game::EXP_MANAGER_CURRENT_XP), stats) << "a mix of two saves";
        EXPECT_EQ(Store().GetString(PXCore::SaveData::BucketDebug::DEBUGGER_SETTINGS), std::to_string(stats))
            << "a mix of two saves";
        return stats;
    };

    // A point at which the process ends, and the generation that the next run must then find.
    struct Stop
    {
        const char* where;
        int bucketsWritten; // buckets put into the preference store before the process stops
        Engine::Prefs::CrashPoint crash;
        // Whether the preference store is asked to write its file. Without that, the buckets exist
        // in memory only.
        bool flushed;
        int expected;
    };
    // Only the last stop expects generation 2. Even with the old file already moved to the backup,
    // the next start must still find generation 1.
    const Stop stops[] = {
        {"before any bucket", 0, Engine::Prefs::CrashPoint::None, false, 1},
        {"after one bucket", 1, Engine::Prefs::CrashPoint::None, false, 1},
        {"after two buckets", 2, Engine::Prefs::CrashPoint::None, false, 1},
        {"after every bucket", 7, Engine::Prefs::CrashPoint::None, false, 1},
        {"new file written, not yet in place", 7, Engine::Prefs::CrashPoint::AfterTempWritten, true, 1},
        {"old file kept as the backup", 7, Engine::Prefs::CrashPoint::AfterBackupKept, true, 1},
        {"complete", 7, Engine::Prefs::CrashPoint::None, true, 2},
    };
    for (const Stop& stop : stops)
    {
        // Puts a complete generation 1 on disk first, so each stop starts from the same state
        // whatever the one before it left.
        writeGeneration(1);
        Store().Save();
        writeGeneration(2);
        int written = 0;
        // Does by hand the first part of a save, so that it can end between two buckets. A count
        // of 1 writes the first bucket and passes over the rest.
        for (const auto& bucket : Store().GetBuckets())
            if (written++ < stop.bucketsWritten)
                bucket->SaveToDisk();
        if (stop.flushed)
        {
            Engine::Prefs::SimulateCrashForTesting(stop.crash);
            Engine::Prefs::Save();
            // Disarmed at once, so that the full save at the top of the next round is not cut
            // short.
            Engine::Prefs::SimulateCrashForTesting(Engine::Prefs::CrashPoint::None);
        }
        // Drops the preferences in memory before the store is closed, so buckets that were written
        // but not flushed are lost as in a real crash.
        DieAndRelaunch();
        EXPECT_EQ(generationOnDisk(), stop.expected) << stop.where;
    }
}

TEST_F(SaveStoreTest, BootCountsAndStatisticsDecodeWithTheUseStatsKeys)
{
    using Stats = PXCore::SaveData::BucketUseStats;
    // A missing count reads as 0, so the first round stores 1, and the second reads that back from
    // disk and stores 2.
    for (int boot = 1; boot <= 2; ++boot)
    {
        Store().SetInt(Stats::STATS_BOOT_COUNT, {}, Store().GetInt(Stats::STATS_BOOT_COUNT) + 1);
        Store().SetLong(Stats::STATS_INSTALL_TIME, {}, 1700000000000);
        Store().SetString(Stats::CURRENT_INSTALL_VERSION, {}, "0.0.1.0");
        SaveAndRelaunch();
    }
    const Json inner = DecodeStored(Engine::Prefs::GetString(Stats::BUCKET_KEY));
    EXPECT_EQ(inner.at("stats_boot_count"), 2);
    // A long comes back as a string, whereas the boot count above is a number.
    EXPECT_EQ(inner.at("stats_install_time"), "1700000000000");
    EXPECT_EQ(inner.at("current_install_version"), "0.0.1.0");
}
