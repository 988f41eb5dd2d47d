// The gameplay kit's hot paths: a frame of a 200-agent flock (the agents' own velocity work, and the
// whole frame with the physics step), evaluating distributed points on a spline, and the heap
// allocations of a steady frame of the kit's showcase scene; a frame of 100 edge indicators and a
// ranking of 100 players whose points change every frame.
#include "Allocations.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkTypes.h"
#include "gameplay/kit/FlockAgent.h"
#include "gameplay/kit/FlockManager.h"
#include "gameplay/kit/OnScreenIndicators.h"
#include "gameplay/kit/RankedPlayer.h"
#include "gameplay/kit/Spline.h"
#include "gameplay/kit/showcase/KitShowcase.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>



namespace
{
constexpr int AGENTS = 200;

// A kinematic leader running a circle and 200 agents on bodies without gravity around it.
struct FlockWorld
{
    FlockWorld()
    {
        PXGameplay::FlockManager& flock = *PXGameplay::FlockManager::Instance();
        Engine::GameObject& leaderObject = Engine::GameObject::Create("Leader");
        leader = &leaderObject.AddComponent<Engine::Rigidbody>();
        leader->SetIsKinematic(true);
        leader->SetVelocity({3, 0, 0});
        flock.RegisterLeader(leader);
        Engine::Random::InitState(5);
        for (int i = 0; i < AGENTS; ++i)
        {
            Engine::GameObject& object = Engine::GameObject::Create("Agent");
            object.Transform().SetPosition(
                {Engine::Random::Range(-12.0f, 12.0f), 0.5f, Engine::Random::Range(-12.0f, 12.0f)});
            object.AddComponent<Engine::SphereCollider>().SetRadius(0.3f);
            object.AddComponent<Engine::Rigidbody>().SetUseGravity(false);
            agents.push_back(&object.AddComponent<PXGameplay::FlockAgent>());
            flock.RegisterFlockAgent(*agents.back());
        }
        world.Step(3);
    }
    Engine::Testing::World world{1.0 / 60.0};
    Engine::Rigidbody* leader = nullptr;
    std::vector<PXGameplay::FlockAgent*> agents;
};

void ReportAllocations(benchmark::State& state, int64_t before)
{
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(Bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
} // namespace

// The flock's own work in one frame: every agent's velocity, with the all-pairs repulsion.
static void BM_FlockVelocitiesOf200Agents(benchmark::State& state)
{
    FlockWorld flock;
    for (auto _ : state)
        for (const PXGameplay::FlockAgent* agent : flock.agents)
            benchmark::DoNotOptimize(agent->CalculateFlockVelocity());
}
BENCHMARK(BM_FlockVelocitiesOf200Agents)->Unit(benchmark::kMicrosecond);

// A whole frame of the flock: the agents' updates and the physics step of their bodies.
static void BM_FrameOfAFlockOf200Agents(benchmark::State& state)
{
    FlockWorld flock;
    const int64_t before = Bench::AllocationCount();
    for (auto _ : state)
        flock.world.Step();
    ReportAllocations(state, before);
}
BENCHMARK(BM_FrameOfAFlockOf200Agents)->Unit(benchmark::kMicrosecond);

// 100,000 distributed points on a closed spline of 10 curves.
static void BM_DistributedPointsOnTenCurves(benchmark::State& state)
{
    Engine::Testing::World world;
    PXGameplay::Spline& spline = Engine::GameObject::Create("Path").AddComponent<PXGameplay::Spline>();
    std::vector<Engine::Vec3> points;
    for (int k = 0; k <= 30; ++k)
    {
        const float a = 6.2831853f * static_cast<float>(k) / 30.0f;
        const float radius = 5.0f + 2.0f * std::sin(3.0f * a); // curves of different lengths
        points.push_back({radius * std::cos(a), 0.0f, radius * std::sin(a)});
    }
    spline.SetPoints(points);
    spline.SetModes(
        std::vector<PXGameplay::BezierControlPointMode>(11, PXGameplay::BezierControlPointMode::Free));
    spline.SetDistributedEvaluation(true);
    spline.CalculateDistribution();
    for (auto _ : state)
        for (int i = 0; i < 100'000; ++i)
            benchmark::DoNotOptimize(spline.GetPoint(static_cast<float>(i) / 100'000.0f));
}
BENCHMARK(BM_DistributedPointsOnTenCurves)->Unit(benchmark::kMillisecond);

// Frames of the showcase between the end of the recorded lap and the next lap's replay start.
static void BM_KitShowcaseSteadyFrame(benchmark::State& state)
{
    PXCore::RegisterFrameworkTypes();
    Engine::Testing::World world(1.0 / 60.0);
    Engine::SceneManager::LoadSceneNow("Kit", Engine::LoadSceneMode::Single);
    world.Step(600); // past the first lap (about 9.1 s) and its save
    const int64_t before = Bench::AllocationCount();
    for (auto _ : state)
        world.Step();
    ReportAllocations(state, before);
}
BENCHMARK(BM_KitShowcaseSteadyFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

// 100 targets circling the camera's view, half of them out of it at any time, each with an indicator,
// and 100 ranked players whose points all change every frame (one sort and one notice a frame).
static void BM_FrameOf100IndicatorsAndARankingOf100(benchmark::State& state)
{
    constexpr int COUNT = 100;
    Engine::Testing::World world(1.0 / 60.0, {720.0f, 1280.0f});
    PXCore::RegisterFrameworkTypes();
    Engine::GameObject& cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Engine::Camera>();
    Engine::GameObject& canvas =
        Engine::GameObject::Create("Canvas", nullptr, Engine::GameObject::TransformKind::Rect);
    canvas.AddComponent<Engine::Canvas>();
    Engine::GameObject& model =
        Engine::GameObject::Create("Arrow", nullptr, Engine::GameObject::TransformKind::Rect);
    model.AddComponent<Engine::Image>();
    model.SetActive(false);
    Engine::GameObject& layer = Engine::GameObject::Create("Indicators", &canvas.Transform(),
                                                           Engine::GameObject::TransformKind::Rect);
    static_cast<Engine::RectTransform&>(layer.Transform()).Stretch();
    OnScreenIndicators& indicators = layer.AddComponent<OnScreenIndicators>();
    indicators.SetIndicatorModel(&model);
    indicators.SetRotate(true);
    indicators.SetScaleWithDistance(true, 0.6f, 1.2f);
    std::vector<Engine::Transform*> targets;
    std::vector<PXGameplay::RankedPlayer*> players;
    for (int i = 0; i < COUNT; ++i)
    {
        Engine::GameObject& target = Engine::GameObject::Create("Target");
        targets.push_back(&target.Transform());
        OnScreenIndicators::AddTarget(target);
        PXGameplay::RankedPlayer& player = target.AddComponent<PXGameplay::RankedPlayer>();
        player.Init("Runner" + std::to_string(i), i == 0);
        players.push_back(&player);
    }
    int frame = 0;
    const auto move = [&]
    {
        ++frame;
        for (int i = 0; i < COUNT; ++i)
        {
            const float angle = 0.02f * static_cast<float>(frame) + 0.0628f * static_cast<float>(i);
            targets[static_cast<size_t>(i)]->SetPosition(
                {std::cos(angle) * 12.0f, std::sin(angle) * 6.0f, 10.0f});
            players[static_cast<size_t>(i)]->SetPoints((i * 37 + frame * (i % 7)) % 101);
        }
    };
    for (int i = 0; i < 120; ++i) // past the first placements and the indicators' first glides
    {
        move();
        world.Step();
    }
    const int64_t before = Bench::AllocationCount();
    for (auto _ : state)
    {
        move();
        world.Step();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_FrameOf100IndicatorsAndARankingOf100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
