// Float tweens: advancing many running ones each frame, and building and starting one; with the heap
// allocations each costs (counted by replacing the global operator new).
#include "Allocations.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/testing/World.h"
#include "gameplay/motion/CoroutineUtils.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>



namespace
{
using PXGameplay::CoroutineUtils;
using PXGameplay::PXEase;

class Owner : public Engine::Behaviour
{
};

// Where each tween writes its value, so the work cannot be optimised away.
struct Sink
{
    float sum = 0.0f;
    void Add(float v) { sum += v; }
};

// A tween long enough never to end while measured, with a callback small enough (one pointer) for
// std::function to hold without allocating: what a caller writes in the common case.
Engine::Routine MakeTween(Sink& sink, PXEase::Type type)
{
    return CoroutineUtils::LerpFloat(0.0f, 1.0f, 1.0e9f, [&sink](float v) { sink.Add(v); }, {}, type);
}

void BM_AdvanceFloatTweens(benchmark::State& state)
{
    const int64_t tweens = state.range(0);
    Engine::Testing::World world(1.0 / 60.0);
    Owner& owner = Engine::GameObject::Create("owner").AddComponent<Owner>();
    Sink sink;
    for (int64_t i = 0; i < tweens; ++i)
        owner.StartCoroutine(MakeTween(sink, PXEase::Type::OUT_QUAD));
    world.Step(3); // the frame loop's lists reach their steady size

    const int64_t before = Bench::AllocationCount();
    for (auto _ : state)
        world.Step();
    const int64_t allocations = Bench::AllocationCount() - before;
    benchmark::DoNotOptimize(sink.sum);

    state.counters["tween_ns"] = benchmark::Counter(static_cast<double>(tweens) * state.iterations(),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AdvanceFloatTweens)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// The same frames with nothing running: what the frame loop itself costs.
void BM_EmptyFrame(benchmark::State& state)
{
    Engine::Testing::World world(1.0 / 60.0);
    world.Step(3);
    for (auto _ : state)
        world.Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// Building a tween, starting it (its first step runs) and stopping it again.
void BM_StartFloatTween(benchmark::State& state)
{
    Engine::Testing::World world(1.0 / 60.0);
    Owner& owner = Engine::GameObject::Create("owner").AddComponent<Owner>();
    Sink sink;
    // The scheduler's tables reach their size first.
    owner.StopCoroutine(owner.StartCoroutine(MakeTween(sink, PXEase::Type::LINEAR)));

    const int64_t before = Bench::AllocationCount();
    for (auto _ : state)
    {
        const Engine::RoutineHandle handle = owner.StartCoroutine(MakeTween(sink, PXEase::Type::IN_OUT_SINE));
        owner.StopCoroutine(handle);
    }
    const int64_t allocations = Bench::AllocationCount() - before;
    benchmark::DoNotOptimize(sink.sum);
    state.counters["allocs_per_tween"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartFloatTween);
} // namespace

BENCHMARK_MAIN();
