// The progress widgets stepping at once: experience bars filling and level timers ticking on one
// canvas, per frame, with the heap allocations of a frame (counted by replacing the global operator
// new). Steady frames should allocate nothing: labels are refreshed into text that has grown to size.
#include "core/Umbrella.h"
#include "engine/core/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkTypes.h"
#include "gameplay/progress/ExpData.h"
#include "gameplay/progress/Experience.h"
#include "gameplay/progress/ExperienceManager.h"
#include "gameplay/progress/ExperienceWidget.h"
#include "gameplay/progress/TimerWidget.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace
{
int64_t g_allocations = 0;
} // namespace

// Out of line, so the compiler never pairs an inlined malloc with a free it did not see allocated.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{
using Kind = Engine::GameObject::TransformKind;

struct Widgets
{
    std::vector<PXGameplay::ExperienceWidget*> bars;
    std::vector<PXGameplay::TimerWidget*> timers;
};

Widgets MakeWidgets(Engine::Transform& canvas, int64_t count)
{
    Widgets made;
    for (int64_t i = 0; i < count; ++i)
    {
        Engine::GameObject& bar = Engine::GameObject::Create("Bar", &canvas, Kind::Rect);
        bar.SetActive(false);
        Engine::Image& fill = bar.AddComponent<Engine::Image>();
        fill.SetImageType(Engine::Image::Type::Filled);
        Engine::Text& level =
            Engine::GameObject::Create("Level", &bar.Transform(), Kind::Rect).AddComponent<Engine::Text>();
        Engine::Text& next =
            Engine::GameObject::Create("Next", &bar.Transform(), Kind::Rect).AddComponent<Engine::Text>();
        auto& widget = bar.AddComponent<PXGameplay::ExperienceWidget>();
        widget.SetParts(&level, &next, &fill);
        bar.SetActive(true);
        made.bars.push_back(&widget);

        Engine::GameObject& timerObject = Engine::GameObject::Create("Timer", &canvas, Kind::Rect);
        auto& timer = timerObject.AddComponent<PXGameplay::TimerWidget>();
        timer.SetDisplay(&timerObject.AddComponent<Engine::Text>());
        timer.StartTimer();
        made.timers.push_back(&timer);
    }
    return made;
}

// Keeps every bar rolling: a bar that has arrived gets the other end of the track as its target.
void KeepFilling(const Widgets& widgets)
{
    for (PXGameplay::ExperienceWidget* bar : widgets.bars)
        if (bar->ShownFill() == bar->TargetFill())
            bar->SetValue(bar->TargetFill() < 0.5f ? 0.95f : 0.05f, bar->TargetFill() < 0.5f);
}

void BM_ProgressWidgetsStepping(benchmark::State& state)
{
    PXCore::RegisterFrameworkTypes();
    Engine::Testing::World world(1.0 / 60.0);
    PXGameplay::ExpData table;
    Engine::GameObject& experience = Engine::GameObject::Create("Experience");
    experience.SetActive(false);
    experience.AddComponent<PXGameplay::Experience>().SetXPData(&table);
    experience.AddComponent<PXGameplay::ExperienceManager>();
    experience.SetActive(true);
    Engine::GameObject& canvas = Engine::GameObject::Create("Canvas", nullptr, Kind::Rect);
    canvas.AddComponent<Engine::Canvas>();
    const Widgets widgets = MakeWidgets(canvas.Transform(), state.range(0));
    // Past the first minute of the timers and a few full rolls of the bars: every label and buffer has
    // reached its size.
    for (int i = 0; i < 4000; ++i)
    {
        KeepFilling(widgets);
        world.Step();
    }
    const int64_t before = g_allocations;
    int64_t frames = 0;
    for (auto _ : state)
    {
        KeepFilling(widgets);
        world.Step();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations - before) / static_cast<double>(frames);
}
BENCHMARK(BM_ProgressWidgetsStepping)->Arg(50)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
