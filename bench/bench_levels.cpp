// A level change on the null platform: the previous stage (start, stump and final scenes) unloaded and
// the next one generated from the difficulty table, stepping frames until the stage's callback. An
// iteration is one level change; `worst frame ms` is the slowest single frame met over all of them.
// The stump scenes are synthetic: `pieces` objects under rings, the size of a large stump scene.
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/testing/World.h"
#include "framework/FrameworkTypes.h"
#include "gameplay/levels/MultiSceneListData.h"
#include "gameplay/levels/SceneHandler.h"
#include "gameplay/levels/StageDifficultyData.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using nlohmann::json;

// Creates the missing parent folders first, so the asset files can be written in any order. The
// stream is a temporary, so the file is flushed and closed by the end of the statement, before
// anything reads it.
void Write(const fs::path& file, const json& value)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << value.dump();
}

// Builds the single top object of a scene: a SceneRoot whose start and end lie 4 units apart along
// z (-2 to 2), with the given objects beneath it.
json Root(const std::string& name, json children = json::array())
{
    return {{"name", name},
            {"components", json::array({{{"type", "PXGameplay::SceneRoot"},
                                         {"m_startPosition", {0, 0, -2}},
                                         {"m_endPosition", {0, 0, 2}}}})},
            {"children", std::move(children)}};
}

// Spreads the pieces evenly over six rings by integer division: 300 gives 50 a ring, 60 gives 10,
// and a count that is not a multiple of 6 is rounded down. With the root and the rings, 300 pieces
// make 307 objects.
void WriteScene(const fs::path& assets, const std::string& name, int pieces)
{
    json rings = json::array();
    for (int ring = 0; ring < 6; ++ring)
    {
        json children = json::array();
        for (int piece = 0; piece < pieces / 6; ++piece)
            children.push_back({{"name", "Piece" + std::to_string(piece)},
                                {"transform", {{"position", {piece * 0.1, ring * 0.2, 0}}}}});
        rings.push_back({{"name", "Ring" + std::to_string(ring)}, {"children", children}});
    }
    // The name serves as both the file's stem and the scene's own name, and the lists written by
    // StageAssets refer to scenes by that same string.
    Write(assets / "Scenes" / (name + ".scene.json"),
          {{"name", name}, {"objects", json::array({Root(name + "Root", rings)})}});
}

// The asset folder of one run: 8 stump scenes in three pools, a start and a final scene.
struct StageAssets
{
    // The process id keeps benchmark processes running at the same time out of each other's
    // folders.
    fs::path path = fs::temp_directory_path() / ("stumpcut-bench-levels-" + std::to_string(::getpid()));

    explicit StageAssets(int pieces)
    {
        // Gathers every scene written below for scenes.json: the two fixed ones and three for each
        // of the three pools, Stump00 to Stump22, 11 in all.
        json names = json::array({"Start", "Final"});
        WriteScene(path, "Start", 60);
        WriteScene(path, "Final", 60);
        json pools = json::array();
        for (int pool = 0; pool < 3; ++pool)
        {
            json scenes = json::array();
            for (int i = 0; i < 3; ++i)
            {
                const std::string name = "Stump" + std::to_string(pool) + std::to_string(i);
                WriteScene(path, name, pieces);
                names.push_back(name);
                scenes.push_back({{"m_name", name}});
            }
            pools.push_back({{"clientId", "pool" + std::to_string(pool)}, {"scenes", scenes}});
        }
        Write(path / "Scenes" / "scenes.json", {{"scenes", names}});
        Write(path / "Resources" / "Levels" / "Pools.asset.json",
              {{"type", "PXGameplay::MultiSceneListData"}, {"levels", pools}});
        // The override list has a single level, holding only Stump00, a scene that is also in the
        // first pool.
        Write(path / "Resources" / "Levels" / "Overrides.asset.json",
              {{"type", "PXGameplay::MultiSceneListData"},
               {"levels",
                json::array({{{"clientId", "first"}, {"scenes", json::array({{{"m_name", "Stump00"}}})}}})}});
        Write(path / "Resources" / "Levels" / "Table.asset.json",
              {{"type", "PXGameplay::StageDifficultyData"},
               {"levels",
                json::array({{{"difficulties", {0}}}, {{"difficulties", {1}}}, {{"difficulties", {2}}}})}});
    }
    ~StageAssets()
    {
        // The overload taking an error code reports a failed removal through it instead of
        // throwing, which in a destructor would end the process.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

void BM_LevelChange(benchmark::State& state)
{
    PXCore::RegisterFrameworkTypes();
    // Declared before the world, so it is destroyed after it: the folder exists for as long as the
    // world can load from it.
    const StageAssets assets(static_cast<int>(state.range(0)));
    Engine::Testing::World world{1.0 / 60.0, {720.0f, 1280.0f}, assets.path};
    Engine::GameObject::Create("Boot"); // the scene that stays while stages come and go

    PXGameplay::SceneHandler& handler = *PXGameplay::SceneHandler::Instance();
    PXGameplay::SceneHandler::Settings settings;
    settings.loader = PXGameplay::SceneHandler::MULTI_SCENE_DIFFICULTY_SCALE;
    settings.sceneStartOffset = {0.0f, 0.0f, 1.0f};
    settings.startScene.m_name = "Start";
    settings.finalScene.m_name = "Final";
    settings.multiOverrideList = Engine::Resources::Load<PXGameplay::MultiSceneListData>("Levels/Overrides");
    settings.multiDifficultyList = Engine::Resources::Load<PXGameplay::MultiSceneListData>("Levels/Pools");
    settings.difficultyData = Engine::Resources::Load<PXGameplay::StageDifficultyData>("Levels/Table");
    handler.Configure(settings);

    double worst = 0.0;
    int stage = 0;
    // Times one world step alone and keeps the slowest, so the benchmark's own bookkeeping stays
    // out of the worst frame.
    auto step = [&]
    {
        const auto start = std::chrono::steady_clock::now();
        world.Step();
        worst = std::max(
            worst,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    };
    bool loaded = false;
    // Loads stage 0 outside the measured loop, so the first iteration already has a previous stage
    // to unload.
    handler.LoadStage(
        stage, [&] { loaded = true; }, true);
    while (!loaded)
        world.Step();
    worst = 0.0;
    for (auto _ : state)
    {
        // Cleared before the load is requested, otherwise the flag left by the previous stage
        // would end the wait at once.
        loaded = false;
        // The old number is unloaded before it is advanced: the first iteration unloads 0 and
        // loads 1, the second unloads 1 and loads 2.
        handler.UnloadStage(stage);
        handler.LoadStage(++stage, [&] { loaded = true; });
        while (!loaded)
            step();
        step(); // the frame after, where a game starts playing
    }
    state.counters["worst frame ms"] = worst;
}
// The argument is the piece count of each stump scene, 50 or 200 a ring; the start and final
// scenes stay at 60 pieces.
BENCHMARK(BM_LevelChange)->Arg(300)->Arg(1200)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
