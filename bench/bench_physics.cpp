// Physics step costs: 1,000 dynamic boxes dropped in layers onto a ground plane, as the pieces of a
// cut stump fall. The worst step while they land and pile up, and a step once every one sleeps.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <string>
#include <vector>

namespace
{
constexpr int PIECES = 1000;
constexpr int LAYERS = 5;
constexpr int COLUMNS = 20;
constexpr int ROWS = PIECES / LAYERS / COLUMNS;
constexpr float STEP = 0.02f;
constexpr int MAX_STEPS = 3000; // 60 s of simulated time

// Layers of pieces above the same spots, each a little turned, so they tumble onto each other.
void DropPieces()
{
    Engine::Random::InitState(7);
    Engine::GameObject& ground = Engine::GameObject::Create("ground");
    ground.Transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<Engine::BoxCollider>().SetSize({60.0f, 1.0f, 60.0f});
    for (int layer = 0; layer < LAYERS; ++layer)
        for (int row = 0; row < ROWS; ++row)
            for (int column = 0; column < COLUMNS; ++column)
            {
                Engine::GameObject& piece = Engine::GameObject::Create("piece");
                piece.Transform().SetPosition(
                    {(column - COLUMNS / 2) * 0.7f, 0.5f + layer * 0.6f, (row - ROWS / 2) * 0.7f});
                piece.Transform().SetEulerAngles({Engine::Random::Range(-20.0f, 20.0f),
                                                  Engine::Random::Range(0.0f, 360.0f),
                                                  Engine::Random::Range(-20.0f, 20.0f)});
                piece.AddComponent<Engine::BoxCollider>().SetSize({0.5f, 0.3f, 0.4f});
                piece.AddComponent<Engine::Rigidbody>();
            }
}

double StepMilliseconds(Engine::Physics& physics)
{
    const auto start = std::chrono::steady_clock::now();
    physics.FixedStep(STEP);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

// The whole fall, step by step, until every piece sleeps. The fall is the same in every run, so each
// step's time is taken as its best over the runs (what the step costs, without the machine's other
// work); peak_ms is the worst of those, raw_peak_ms the worst single step seen.
static void BM_PhysicsDropPeakStep(benchmark::State& state)
{
    Engine::Log::SetConsoleEnabled(false);
    std::vector<double> best;
    double rawPeak = 0.0;
    int steps = 0;
    int awakeAtEnd = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Engine::Testing::World world(STEP);
        DropPieces();
        Engine::Physics& physics = Engine::Physics::Instance();
        physics.Internal_Flush(); // the pieces join the world before the clock starts
        state.ResumeTiming();
        steps = 0;
        while (steps < MAX_STEPS && (steps == 0 || physics.AwakeBodyCount() > 0))
        {
            const double ms = StepMilliseconds(physics);
            if (best.size() <= static_cast<size_t>(steps))
                best.push_back(ms);
            best[steps] = std::min(best[steps], ms);
            rawPeak = std::max(rawPeak, ms);
            ++steps;
        }
        state.PauseTiming();
        awakeAtEnd = physics.AwakeBodyCount();
        state.ResumeTiming();
    }
    state.counters["peak_ms"] = *std::max_element(best.begin(), best.end());
    state.counters["mean_ms"] =
        std::accumulate(best.begin(), best.end(), 0.0) / static_cast<double>(best.size());
    state.counters["raw_peak_ms"] = rawPeak;
    state.counters["steps_to_sleep"] = steps;
    state.counters["awake_at_end"] = awakeAtEnd;
}
BENCHMARK(BM_PhysicsDropPeakStep)->Unit(benchmark::kMillisecond)->Iterations(5);

// A step once all the pieces sleep on the ground.
static void BM_PhysicsSleepingStep(benchmark::State& state)
{
    Engine::Log::SetConsoleEnabled(false);
    Engine::Testing::World world(STEP);
    DropPieces();
    Engine::Physics& physics = Engine::Physics::Instance();
    for (int i = 0; i < MAX_STEPS && (i == 0 || physics.AwakeBodyCount() > 0); ++i)
        physics.FixedStep(STEP);
    for (auto _ : state)
        physics.FixedStep(STEP);
    state.counters["bodies"] = physics.BodyCount();
    state.counters["awake"] = physics.AwakeBodyCount();
}
BENCHMARK(BM_PhysicsSleepingStep)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
