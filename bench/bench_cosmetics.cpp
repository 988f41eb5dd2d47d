// Cycling the saw's skin as the start screen's skin button does: equip the next owned skin, which saves
// the store to disk and rebuilds the saw's visual from the skin's template, in the shipped game with all
// six skins owned. Beside it the two halves alone: the save, and the rebuild.
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"
#include "framework/FrameworkTypes.h"
#include "game/ChainsawSkin.h"
#include "game/GameTypes.h"
#include "gameplay/cosmetics/CosmeticManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// The boot scene and the game scene behind the start screen, every skin owned.
struct ShippedGame
{
    Engine::Testing::World world{1.0 / 60.0};

    ShippedGame()
    {
        Engine::Log::SetConsoleEnabled(false);
        PXCore::RegisterFrameworkTypes();
        RegisterGameTypes();
        Engine::SceneManager::LoadSceneNow(Engine::SceneManager::FirstSceneName(),
                                           Engine::LoadSceneMode::Single);
        world.Step(5);
        Catalogue().DebugUnlockAllCosmetics();
        world.Step();
    }
    PXGameplay::CosmeticManager& Catalogue() { return *PXGameplay::CosmeticManager::Instance(); }
    ChainsawSkin& Skin() { return *Engine::Object::FindObjectOfType<ChainsawSkin>(); }
};

ShippedGame& Game()
{
    static ShippedGame game;
    return game;
}

// The old parts go at the end of the frame; that frame is outside the measured time.
void EndFrameUntimed(benchmark::State& state)
{
    state.PauseTiming();
    Game().world.Step();
    state.ResumeTiming();
}

void CycleEquippedSkin(benchmark::State& state)
{
    ShippedGame& game = Game();
    for (auto _ : state)
    {
        game.Catalogue().CycleForwardsThroughCosmetics();
        EndFrameUntimed(state);
    }
}
BENCHMARK(CycleEquippedSkin)->Unit(benchmark::kMillisecond);

// The same with the frame that removes the old parts (and runs the rest of the game's frame).
void CycleEquippedSkinAndItsFrame(benchmark::State& state)
{
    ShippedGame& game = Game();
    for (auto _ : state)
    {
        game.Catalogue().CycleForwardsThroughCosmetics();
        game.world.Step();
    }
}
BENCHMARK(CycleEquippedSkinAndItsFrame)->Unit(benchmark::kMillisecond);

void SaveTheSkinStore(benchmark::State& state)
{
    ShippedGame& game = Game();
    for (auto _ : state)
        game.Catalogue().Store().Save();
}
BENCHMARK(SaveTheSkinStore)->Unit(benchmark::kMillisecond);

void RebuildTheSawFromASkin(benchmark::State& state)
{
    ShippedGame& game = Game();
    const Engine::Ref<Engine::GameObject> skin = game.Catalogue().GetAllCosmetics()[4]->gameObject;
    for (auto _ : state)
    {
        game.Skin().Rebuild(skin);
        EndFrameUntimed(state);
    }
}
BENCHMARK(RebuildTheSawFromASkin)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
