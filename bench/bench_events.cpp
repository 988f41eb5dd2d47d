// Sending an event against calling the same listeners through a vector of std::function.
#include "engine/core/Event.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{
// Times sends to eight, one and no listeners, with a vector of std::function as the yardstick.
// Listeners are added before the timed loop, so only the calls are measured. Where there are
// listeners, their counts are checked against the iterations afterwards, so a dropped call gives
// an error and not a flattering figure. ClobberMemory after each pass keeps the compiler from
// merging many passes into one addition.
constexpr int LISTENERS = 8;

struct Counter
{
    void Hit() { ++m_hits; }
    void Add(int32_t amount) { m_hits += amount; }
    int64_t m_hits = 0;
};

// Fails the run when the listeners were not all called once per iteration.
void CheckHits(benchmark::State& state, const std::array<Counter, LISTENERS>& counters, int64_t perCall)
{
    for (const Counter& counter : counters)
    {
        benchmark::DoNotOptimize(counter.m_hits);
        // With 1,000 iterations and perCall 2, each counter must hold exactly 2,000; extra calls
        // fail as well as missing ones.
        if (counter.m_hits != static_cast<int64_t>(state.iterations()) * perCall)
        {
            state.SkipWithError("a listener missed calls");
            return;
        }
    }
    // Counts listener calls, not sends: a million sends a second shows as 8M.
    state.counters["calls"] =
        benchmark::Counter(static_cast<double>(state.iterations() * LISTENERS), benchmark::Counter::kIsRate);
}

void BM_EventSend8(benchmark::State& state)
{
    std::array<Counter, LISTENERS> counters;
    // Declared after the counters it points to, so it is destroyed before them.
    Engine::Event<> event;
    for (Counter& counter : counters)
        event.Add({&counter, &Counter::Hit});
    for (auto _ : state)
    {
        event.Send();
        benchmark::ClobberMemory();
    }
    CheckHits(state, counters, 1);
}
BENCHMARK(BM_EventSend8);

void BM_StdFunction8(benchmark::State& state)
{
    std::array<Counter, LISTENERS> counters;
    std::vector<std::function<void()>> functions;
    for (Counter& counter : counters)
        functions.emplace_back([&counter] { counter.Hit(); });
    // Lets the vector's storage escape, so the compiler can't assume it knows the stored functions
    // and inline them.
    benchmark::DoNotOptimize(functions.data());
    for (auto _ : state)
    {
        for (const std::function<void()>& function : functions)
            function();
        benchmark::ClobberMemory();
    }
    CheckHits(state, counters, 1);
}
BENCHMARK(BM_StdFunction8);

// With an argument, and with lambdas filed under owner keys instead of member functions.
void BM_EventSend8IntLambdas(benchmark::State& state)
{
    std::array<Counter, LISTENERS> counters;
    Engine::Event<int32_t> event;
    for (int32_t i = 0; i < LISTENERS; ++i)
    {
        Counter& counter = counters[i];
        // All eight share the owner &counters; the index i tells their keys apart.
        event.Add({&counters, i, [&counter](int32_t amount) { counter.Add(amount); }});
    }
    int32_t amount = 2;
    // Hides the value 2 from the compiler, so the argument is really passed and not folded into
    // the lambdas.
    benchmark::DoNotOptimize(amount);
    for (auto _ : state)
    {
        event.Send(amount);
        benchmark::ClobberMemory();
    }
    CheckHits(state, counters, amount);
}
BENCHMARK(BM_EventSend8IntLambdas);

// The fixed cost of a send: taking and releasing the snapshot, with nothing to call.
void BM_EventSendNoListeners(benchmark::State& state)
{
    Engine::Event<> event;
    for (auto _ : state)
    {
        event.Send();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EventSendNoListeners);

void BM_EventSendOneListener(benchmark::State& state)
{
    std::array<Counter, LISTENERS> counters;
    Engine::Event<> event;
    event.Add({&counters[0], &Counter::Hit});
    for (auto _ : state)
    {
        event.Send();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters[0].m_hits);
    // Checked here because CheckHits expects hits on all eight counters, and seven of these stay
    // at zero.
    if (counters[0].m_hits != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("the listener missed calls");
}
BENCHMARK(BM_EventSendOneListener);
} // namespace

BENCHMARK_MAIN();
