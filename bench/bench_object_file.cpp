// Parsing the game's scene files whole, as templates, data assets and LoadSceneNow do.
#include "engine/assets/ObjectFile.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

namespace
{
void ParseScene(benchmark::State& state, const std::string& name)
{
    const std::filesystem::path file = std::filesystem::path(STUMPCUT_ASSET_DIR) / "Scenes" / name;
    // Read once, outside the timed loop; this overload throws if the file is missing.
    const std::uintmax_t bytes = std::filesystem::file_size(file);
    for (auto _ : state)
    {
        const nlohmann::json document = Engine::ObjectFile::ParseFile(file, name);
        // Checked on every iteration, since leaving the loop early is allowed only after the state
        // has been marked as failed.
        if (!document.is_object())
        {
            state.SkipWithError("the scene is not an object");
            return;
        }
        benchmark::DoNotOptimize(document);
    }
    // Total bytes over all iterations, from which the library derives a rate: 1,000 parses of a
    // 50,000-byte file count as 50 million bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_ParseGameScene(benchmark::State& state)
{
    ParseScene(state, "Game.scene.json");
}
BENCHMARK(BM_ParseGameScene)->Unit(benchmark::kMicrosecond);

void BM_ParseForestScene(benchmark::State& state)
{
    ParseScene(state, "Forest.scene.json");
}
BENCHMARK(BM_ParseForestScene)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
