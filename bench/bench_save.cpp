// The save store's costs: a save with every game bucket changed, a 10,000-key bucket saved and loaded
// next to a plain straight-line path doing only the text, GZip and Base64 work, and reads by key.
#include "core/save_data/Base64.h"
#include "core/save_data/BucketGameplay.h"
#include "core/save_data/BucketGameplaySubmodule.h"
#include "core/save_data/SaveDataManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/World.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace
{
using PXCore::SaveData::BucketBase;
using PXCore::SaveData::SaveDataManager;
using PXCore::SaveData::SaveValue;
using Game = BucketGameplaySubmodule;

class GameBuckets : public SaveDataManager::IDelegate
{
public:
    // ChangeEveryBucket and LargeBucket look buckets up by storage key and use the result
    // directly, so both of these have to be registered.
    void CreateProjectBuckets(std::vector<std::unique_ptr<BucketBase>>& bucketsToAdd) override
    {
        bucketsToAdd.push_back(std::make_unique<BucketGameplaySubmodule>());
        bucketsToAdd.push_back(std::make_unique<BucketGameplay>());
    }
};

// One running engine (temporary data folder) for the whole program.
Engine::Testing::World& TheWorld()
{
    // Static locals are initialised in order, so the console is silenced before the world is
    // constructed, and both happen only on the first call.
    [[maybe_unused]] static const bool silenced = (Engine::Log::SetConsoleEnabled(false), true);
    static Engine::Testing::World world;
    return world;
}

// The order matters: the engine has to run before the preferences are touched, and they are
// emptied before the store initialises. A call therefore also wipes whatever an earlier store
// saved.
std::unique_ptr<SaveDataManager> MakeStore()
{
    TheWorld();
    Engine::Prefs::DeleteAll(); // each benchmark starts from an empty preference store
    // Static because Initialise receives its address, while the returned store lives on after this
    // function.
    static GameBuckets delegate;
    auto store = std::make_unique<SaveDataManager>();
    store->Initialise(&delegate);
    return store;
}

// What a played game holds: statistics, switches, a handful of upgrades, cosmetics and scores.
void FillLikeAGame(SaveDataManager& store)
{
    store.SetString("vendor_id", {}, "5f0c2b8e-61a4-4c1e-9d3b-0d9e7a41c2f7");
    const char* stats[] = {
        "stats_session_count",           "stats_boot_count",      "stats_session_count_this_version",
        "stats_boot_count_this_version", "total_number_of_plays", "interstitials_watched"};
    for (const char* key : stats)
        store.SetInt(key, {}, 42);
    // Millisecond time stamps do not fit 32 bits, hence SetLong; the bank's money further down is
    // also beyond that range.
    store.SetLong("stats_install_time", {}, 1700000000000);
    store.SetLong("stats_session_finished_time_stamp", {}, 1700000123456);
    store.SetLong("accumulative_session_time", {}, 987654321);
    store.SetString("current_install_version", {}, "0.0.1.0");
    store.SetString("original_install_version", {}, "0.0.1.0");
    store.SetString("debugger_settings", {}, std::string(600, 'd'));
    store.SetInt("MUSIC_ENABLED", {}, 1);
    store.SetInt("SFX_ENABLED", {}, 1);
    store.SetInt("haptic_enabled", {}, 1);
    store.SetLong(Game::SIMPLE_BANK_MONEY, {}, 123456789012);
    store.SetInt(Game::EXP_MANAGER_CURRENT_XP, {}, 1234);
    store.SetInt(Game::EXP_MANAGER_CURRENT_LEVEL, {}, 12);
    store.SetInt(Game::PROGRESS_MANAGER_LEVEL, {}, 7);
    store.SetInt(Game::PROGRESS_MANAGER_STAGE, {}, 3);
    store.SetInt(Game::WHILE_AWAY_TIME_STAMP, {}, 1700000000);
    // Four values for each of five upgrades give 20 entries, told apart by the upgrade name as
    // sub-key. The read and write benchmarks at the end use the offline_earnings one.
    for (const char* upgrade : {"offline_earnings", "speed", "power", "income", "capacity"})
    {
        store.SetInt(Game::UPGRADE_MANAGER_UPGRADE, upgrade, 9);
        store.SetBool(Game::UPGRADE_PURCHASED, upgrade, true);
        store.SetInt(Game::UPGRADE_AFFORD_COUNT, upgrade, 4);
        store.SetFloat(Game::UPGRADE_DECAY, upgrade, 0.125f);
    }
    for (int placement = 0; placement < 3; ++placement)
        store.SetInt(Game::SCORE_MANAGER_BEST_SCORE, std::to_string(placement), 1000 - placement);
    store.SetList<std::string>(Game::UNLOCKED_ITEMS, "saw", {"classic", "gold", "neon", "rusty"});
    store.SetString(Game::CURRENT_COSMETIC_ITEM, "saw", "gold");
    store.SetFloat(Game::PROGRESS_REWARD_CURRENT_PERCENT, "saw", 0.35f);
}

// Called before each timed save so that there is something to write. The counters follow n, while
// the two strings are written again with the values they already hold, which relies on a bucket
// treating any write as a change.
void ChangeEveryBucket(SaveDataManager& store, int n)
{
    store.SetString("vendor_id", {}, "5f0c2b8e-61a4-4c1e-9d3b-0d9e7a41c2f7");
    store.SetInt("stats_boot_count", {}, n);
    store.SetString("debugger_settings", {}, std::string(600, 'd'));
    // Alternates between 1 and 0 as n grows, so the switch changes on every call and keeps a valid
    // value.
    store.SetInt("SFX_ENABLED", {}, n & 1);
    store.SetInt("haptic_enabled", {}, n & 1);
    store.SetInt(Game::EXP_MANAGER_CURRENT_XP, {}, n);
    store.SetInt(Game::SCORE_MANAGER_BEST_SCORE, "x", n);
    // Nothing writes BUCKET_GAMEPLAY's one key through the store; change the bucket directly.
    store.GetBucketByStorageKey(BucketGameplay::BUCKET_KEY)
        ->SetValue(BucketGameplay::SAMPLE_KEY, SaveValue(n));
}

void BM_SaveToDiskEveryGameBucketChanged(benchmark::State& state)
{
    auto store = MakeStore();
    FillLikeAGame(*store);
    int n = 0;
    for (auto _ : state)
    {
        // The changes are made with the timer stopped, so only SaveToDisk is measured. They have
        // to be repeated each time, or later saves would have no new changes to write.
        state.PauseTiming();
        ChangeEveryBucket(*store, ++n);
        state.ResumeTiming();
        store->SaveToDisk();
    }
}
BENCHMARK(BM_SaveToDiskEveryGameBucketChanged)->Unit(benchmark::kMicrosecond);

// Save() = SaveToDisk + the preference store's crash-safe file write (temporary file, fsync, rename,
// fsync of the folder).
void BM_SaveEveryGameBucketChanged(benchmark::State& state)
{
    auto store = MakeStore();
    FillLikeAGame(*store);
    int n = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        ChangeEveryBucket(*store, ++n);
        state.ResumeTiming();
        store->Save();
    }
}
BENCHMARK(BM_SaveEveryGameBucketChanged)->Unit(benchmark::kMicrosecond);

// Measures the preference write without any bucket work. Set beside the full Save benchmark, it
// shows how much of that time belongs to the file.
void BM_PrefsFlushAlone(benchmark::State& state)
{
    auto store = MakeStore();
    FillLikeAGame(*store);
    // Puts the buckets' text into the preferences first, so the file being flushed has the size of
    // a played game's.
    store->SaveToDisk();
    int n = 0;
    for (auto _ : state)
    {
        // A new number each time leaves the preferences changed before every Save.
        Engine::Prefs::SetInt("bench_touch", ++n);
        Engine::Prefs::Save();
    }
}
BENCHMARK(BM_PrefsFlushAlone)->Unit(benchmark::kMicrosecond);

// ---- a 10,000-key bucket ----

constexpr int LARGE_KEYS = 10000;

struct Entry
{
    std::string key;
    std::variant<int32_t, float, std::string> value;
};

// The same values as a plain array (for the straight-line path) and in the store's bucket.
const std::vector<Entry>& LargeEntries()
{
    // Built once, on the first call; later calls return the same list, so the timed loop that
    // reads its first entry does not pay for building it.
    static const std::vector<Entry> entries = []
    {
        std::vector<Entry> out;
        for (int i = 0; i < LARGE_KEYS; ++i)
        {
            const std::string id = std::to_string(i);
            // Gives 2,500 entries of each kind: integers, floats, long numbers held as text, and
            // names. The running id at the end of the key tells entries of one kind apart.
            switch (i % 4)
            {
            case 0:
                out.push_back({Game::UPGRADE_MANAGER_UPGRADE + id, int32_t(i * 37)});
                break;
            case 1:
                out.push_back({Game::UPGRADE_DECAY + id, float(i) / 7.0f});
                break;
            case 2:
                // The cast comes before the multiplication because even i = 2 gives 2469135782,
                // which is too large for int32_t.
                out.push_back({Game::SIMPLE_BANK_MONEY + id, std::to_string(int64_t(i) * 1234567891)});
                break;
            default:
                out.push_back({Game::CURRENT_COSMETIC_ITEM + id, "cosmetic_item_" + id});
                break;
            }
        }
        return out;
    }();
    return entries;
}

// Fills the store's own bucket and returns a reference to it, so the store must outlive the
// result. The visit passes each value on with its real type, which selects the matching SaveValue.
BucketBase& LargeBucket(SaveDataManager& store)
{
    BucketBase& bucket = *store.GetBucketByStorageKey(Game::BUCKET_KEY);
    for (const Entry& entry : LargeEntries())
        std::visit([&](const auto& v) { bucket.SetValue(entry.key, SaveValue(v)); }, entry.value);
    return bucket;
}

// The straight-line path: text, GZip, Base64, nothing else.
void AppendPlainString(std::string_view text, std::string& out)
{
    out.push_back('"');
    for (char c : text)
    {
        // Only quotes and backslashes get an escape; every other character is copied unchanged.
        if (c == '"' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
}

std::string PlainInnerText(const std::vector<Entry>& entries)
{
    std::string text = "{";
    // Large enough for both number forms: an int32_t takes at most 11 characters and a double with
    // 15 significant digits at most 22.
    char buffer[32];
    for (const Entry& entry : entries)
    {
        // A length of 1 means only the opening brace is there, so the first entry gets no comma
        // before it.
        if (text.size() > 1)
            text.push_back(',');
        AppendPlainString(entry.key, text);
        text.push_back(':');
        // to_chars returns the end of what it wrote, which bounds the append without a terminator.
        // Floats are widened to double and written with 15 significant digits, so 1/7 becomes
        // 0.142857149243355.
        if (const int32_t* i = std::get_if<int32_t>(&entry.value))
            text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, *i).ptr);
        else if (const float* f = std::get_if<float>(&entry.value))
            text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, double(*f),
                                              std::chars_format::general, 15)
                                    .ptr);
        else
            AppendPlainString(std::get<std::string>(entry.value), text);
    }
    text.push_back('}');
    return text;
}

std::string PlainGZip(const std::string& text)
{
    z_stream stream{};
    // Window bits of 15 select the largest window, 32 KB, and adding 16 asks zlib for a gzip
    // header and trailer instead of its own format.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest possible result for these settings, so a single deflate call
    // with Z_FINISH can complete without a loop. It needs the initialised stream, hence the order.
    std::string out(deflateBound(&stream, text.size()), '\0');
    // zlib's input pointer is not const here, but deflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the buffer from the upper bound down to the bytes really written.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// sizeHint is a hard limit, not a starting size: the buffer never grows, so it must be at least as
// long as the unpacked text.
std::string PlainGunzip(const std::string& zipped, size_t sizeHint)
{
    z_stream stream{};
    inflateInit2(&stream, 15 + 16);
    std::string out(sizeHint, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zipped.data()));
    stream.avail_in = static_cast<uInt>(zipped.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // With Z_FINISH, anything but Z_STREAM_END means that the data did not unpack completely in
    // one call, for example because the buffer was too small.
    if (inflate(&stream, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("inflate");
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

// The entries in the order the store's hash map holds them: member order carries no meaning, but it
// changes how well the text compresses, and the comparison is about the code path.
std::vector<Entry> LargeEntriesInBucketOrder()
{
    // This store exists only to get its map order. Keys and values are copied out, so the result
    // stays valid after the store is destroyed.
    auto store = MakeStore();
    const BucketBase& bucket = LargeBucket(*store);
    std::vector<Entry> out;
    for (const auto& [key, value] : bucket.GetData())
    {
        // The bucket was filled from LargeEntries alone, so a value that is neither an integer nor
        // a float has to be a string.
        if (const int32_t* i = value.IfInt())
            out.push_back({key, *i});
        else if (const float* f = value.IfFloat())
            out.push_back({key, *f});
        else
            out.push_back({key, *value.IfString()});
    }
    return out;
}

void BM_LargeBucketSave_StraightLine(benchmark::State& state)
{
    // Chosen and copied before the loop, so neither building the entries nor filling a store is
    // part of the time.
    const std::vector<Entry> entries = state.range(0) == 0 ? LargeEntries() : LargeEntriesInBucketOrder();
    size_t bytes = 0;
    for (auto _ : state)
    {
        std::string stored;
        PXCore::SaveData::Base64::Encode(PlainGZip(PlainInnerText(entries)), stored);
        bytes = stored.size();
        benchmark::DoNotOptimize(stored);
    }
    state.counters["stored_bytes"] = double(bytes);
}
// Argument 0: the keys in creation order; 1: in the order of the store's map.
BENCHMARK(BM_LargeBucketSave_StraightLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LargeBucketSave_Store(benchmark::State& state)
{
    auto store = MakeStore();
    BucketBase& bucket = LargeBucket(*store);
    for (auto _ : state)
    {
        bucket.SetValue(LargeEntries()[0].key, SaveValue(0)); // the same value, and the bucket is changed
        bucket.SaveToDisk();
    }
    // Read back from the preferences, where SaveToDisk put it. It compares directly with the
    // straight-line counter of the same name, best with argument 1, which has the same key order.
    state.counters["stored_bytes"] = double(Engine::Prefs::GetString(Game::BUCKET_KEY).size());
}
BENCHMARK(BM_LargeBucketSave_Store)->Unit(benchmark::kMillisecond);

// Flat objects of numbers and strings without escapes: all the straight-line reader needs.
using PlainValue = std::variant<int32_t, float, std::string>;
std::unordered_map<std::string, PlainValue> PlainParse(const std::string& text)
{
    std::unordered_map<std::string, PlainValue> out;
    // The one read position, shared with readString, starting just past the opening brace. For
    // {"a1":37} the key leaves it at 5, the colon moves it to 6, and the number ends at 8, on the
    // closing brace.
    size_t i = 1;
    const auto readString = [&]
    {
        // Expects the position on an opening quote and leaves it just after the closing one. The
        // next quote always ends the string, so escaped quotes are not supported.
        const size_t end = text.find('"', i + 1);
        std::string s = text.substr(i + 1, end - i - 1);
        i = end + 1;
        return s;
    };
    while (i < text.size() && text[i] != '}')
    {
        std::string key = readString();
        ++i; // ':'
        if (text[i] == '"')
            out.emplace(std::move(key), readString());
        else
        {
            // Stops at the comma or brace after the number. The search below may run on into later
            // text, so its result counts only when it lies before this end; an e in the next key
            // does not make 37 a float.
            const size_t end = text.find_first_not_of("0123456789+-.eE", i);
            if (text.find_first_of(".eE", i) < end)
            {
                float f = 0;
                std::from_chars(text.data() + i, text.data() + end, f);
                out.emplace(std::move(key), f);
            }
            else
            {
                int32_t n = 0;
                std::from_chars(text.data() + i, text.data() + end, n);
                out.emplace(std::move(key), n);
            }
            i = end;
        }
        // Steps over the separator to the next key; after the last entry the position rests on the
        // closing brace, which ends the loop.
        if (text[i] == ',')
            ++i;
    }
    return out;
}

void BM_LargeBucketLoad_StraightLine(benchmark::State& state)
{
    // The stored text is prepared once, outside the loop, which then times decoding, unpacking and
    // parsing. Its length also gives PlainGunzip a buffer that is sure to be big enough.
    const std::string inner = PlainInnerText(LargeEntriesInBucketOrder());
    std::string stored;
    PXCore::SaveData::Base64::Encode(PlainGZip(inner), stored);
    for (auto _ : state)
    {
        std::string zipped;
        PXCore::SaveData::Base64::Decode(stored, zipped);
        auto map = PlainParse(PlainGunzip(zipped, inner.size() + 1));
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_LargeBucketLoad_StraightLine)->Unit(benchmark::kMillisecond);

void BM_LargeBucketLoad_Store(benchmark::State& state)
{
    auto store = MakeStore();
    BucketBase& bucket = LargeBucket(*store);
    // Gives LoadFromDisk something to read, as the bucket so far exists only in memory.
    bucket.SaveToDisk();
    for (auto _ : state)
        bucket.LoadFromDisk();
    // Checks the number of entries after the last load, not their values; the keys are all
    // different, so none may be missing.
    if (bucket.GetData().size() != LARGE_KEYS)
        state.SkipWithError("the bucket did not load back");
}
BENCHMARK(BM_LargeBucketLoad_Store)->Unit(benchmark::kMillisecond);

// ---- reads and writes touch only memory ----

void BM_GetIntByKeyAndSubKey(benchmark::State& state)
{
    auto store = MakeStore();
    FillLikeAGame(*store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetInt(Game::UPGRADE_MANAGER_UPGRADE, "offline_earnings", 0));
}
BENCHMARK(BM_GetIntByKeyAndSubKey);

// Nothing stored: the read also asks the preference store for a bare-key entry.
void BM_GetIntMissing(benchmark::State& state)
{
    // The store is deliberately not filled, so the default of 0 is what comes back.
    auto store = MakeStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetInt(Game::UPGRADE_MANAGER_UPGRADE, "offline_earnings", 0));
}
BENCHMARK(BM_GetIntMissing);

void BM_SetIntByKeyAndSubKey(benchmark::State& state)
{
    auto store = MakeStore();
    FillLikeAGame(*store);
    // Counts up so that every write carries a new value. Nothing is saved in this benchmark, so
    // the time covers the write to memory alone.
    int32_t n = 0;
    for (auto _ : state)
        store->SetInt(Game::UPGRADE_MANAGER_UPGRADE, "offline_earnings", ++n);
}
BENCHMARK(BM_SetIntByKeyAndSubKey);
} // namespace

BENCHMARK_MAIN();
