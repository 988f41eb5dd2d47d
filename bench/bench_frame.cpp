// Frame-loop costs: a frame of many behaviours against a plain loop of the same virtual calls,
// resuming many routines, and heap allocations of a steady-state frame.
#include "Allocations.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/World.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace
{
constexpr int COUNT = 10'000;
int64_t g_sink = 0;
} // namespace

// The same call through a plain virtual interface, objects on the heap as behaviours are. Outside the
// anonymous namespace and not final, so the compiler cannot see every override and must really call.
struct PlainBase
{
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct Plain : PlainBase
{
    void Update() override;
};
void Plain::Update() { ++g_sink; }


namespace
{
class Trivial : public Engine::Behaviour
{
    ENGINE_TYPE(Trivial, Engine::Behaviour)

protected:
    void Update() override { ++g_sink; }
};


class RoutineHost : public Engine::Behaviour
{
    ENGINE_TYPE(RoutineHost, Engine::Behaviour)
};

Engine::Routine WaitForever()
{
    for (;;)
        co_await Engine::NextFrame{};
}

void ReportAllocations(benchmark::State& state, int64_t before)
{
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
} // namespace

static void BM_FrameOf10000Behaviours(benchmark::State& state)
{
    Engine::Testing::World world(1.0 / 60.0);
    for (int i = 0; i < COUNT; ++i)
        Engine::GameObject::Create("b").AddComponent<Trivial>();
    world.Step(3); // Start and the first frames' bookkeeping
    const int64_t before = Bench::AllocationCount();
    for (auto _ : state)
        Engine::Application::Step();
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(g_sink);
}
BENCHMARK(BM_FrameOf10000Behaviours);

// The baseline the frame is held against: the same 10,000 behaviours, their Update called virtually
// from a plain vector.
static void BM_PlainLoopOverTheSameBehaviours(benchmark::State& state)
{
    Engine::Testing::World world(1.0 / 60.0);
    std::vector<Engine::Behaviour*> list;
    for (int i = 0; i < COUNT; ++i)
        list.push_back(&Engine::GameObject::Create("b").AddComponent<Trivial>());
    world.Step(3);
    for (auto _ : state)
    {
        for (Engine::Behaviour* b : list)
        {
            benchmark::DoNotOptimize(b);
            b->Internal_Update();
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(g_sink);
}
BENCHMARK(BM_PlainLoopOverTheSameBehaviours);

// Small objects packed together: the fastest a loop of virtual calls gets.
static void BM_PlainVirtualLoop10000(benchmark::State& state)
{
    std::vector<std::unique_ptr<PlainBase>> objects;
    std::vector<PlainBase*> list;
    for (int i = 0; i < COUNT; ++i)
    {
        objects.push_back(std::make_unique<Plain>());
        list.push_back(objects.back().get());
    }
    for (auto _ : state)
    {
        for (PlainBase* p : list)
        {
            benchmark::DoNotOptimize(p);
            p->Update();
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(g_sink);
}
BENCHMARK(BM_PlainVirtualLoop10000);

static void BM_FrameResumingRoutines(benchmark::State& state)
{
    Engine::Testing::World world(1.0 / 60.0);
    auto& host = Engine::GameObject::Create("host").AddComponent<RoutineHost>();
    for (int i = 0; i < state.range(0); ++i)
        host.StartCoroutine(WaitForever());
    world.Step(3);
    const int64_t before = Bench::AllocationCount();
    for (auto _ : state)
        Engine::Application::Step();
    ReportAllocations(state, before);
}
BENCHMARK(BM_FrameResumingRoutines)->Arg(1000)->Arg(COUNT);

static void BM_EmptyFrame(benchmark::State& state)
{
    Engine::Testing::World world(1.0 / 60.0);
    world.Step(3);
    const int64_t before = Bench::AllocationCount();
    for (auto _ : state)
        Engine::Application::Step();
    ReportAllocations(state, before);
}
BENCHMARK(BM_EmptyFrame);

BENCHMARK_MAIN();
