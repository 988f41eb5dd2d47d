// The progress widgets stepping at once: experience bars filling beside level timers ticking, or
// beside coin and resource counters rolling, on one canvas, per frame, with the heap allocations of a
// frame (counted by replacing the global operator new). Steady frames should allocate nothing: labels
// are refreshed into text that has grown to size.
#include "Allocations.h"
#include "core/Umbrella.h"
#include "core/save_data/BucketGameplaySubmodule.h"
#include "core/save_data/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkTypes.h"
#include "gameplay/economy/ResourcesManager.h"
#include "gameplay/economy/SimpleBank.h"
#include "gameplay/progress/CoinWidget.h"
#include "gameplay/progress/ExpData.h"
#include "gameplay/progress/Experience.h"
#include "gameplay/progress/ExperienceManager.h"
#include "gameplay/progress/ExperienceWidget.h"
#include "gameplay/progress/ResourcesWidget.h"
#include "gameplay/progress/TimerWidget.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{
// After 4,000 warm-up frames (every label and buffer has reached its size), each iteration is one
// frame: `feed` moves the widgets on, then the world steps; reports the allocations a frame.
template <class Feed>
void MeasureSteadyFrames(benchmark::State& state, Engine::Testing::World& world, Feed feed)
{
    for (int i = 0; i < 4000; ++i)
    {
        feed();
        world.Step();
    }
    const int64_t before = Bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state)
    {
        feed();
        world.Step();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(frames);
}

using Kind = Engine::GameObject::TransformKind;

struct Widgets
{
    std::vector<PXGameplay::ExperienceWidget*> bars;
    std::vector<PXGameplay::TimerWidget*> timers;
};

PXGameplay::ExperienceWidget& MakeBar(Engine::Transform& canvas)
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
    return widget;
}

Widgets MakeWidgets(Engine::Transform& canvas, int64_t count)
{
    Widgets made;
    for (int64_t i = 0; i < count; ++i)
    {
        made.bars.push_back(&MakeBar(canvas));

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
    MeasureSteadyFrames(state, world, [&] { KeepFilling(widgets); });
}
BENCHMARK(BM_ProgressWidgetsStepping)->Arg(50)->Unit(benchmark::kMicrosecond);

// The bank and the resources read and write the save store; the progress keys' bucket is enough.
class ProgressBuckets final : public PXCore::SaveData::SaveDataManager::IDelegate
{
public:
    void CreateProjectBuckets(std::vector<std::unique_ptr<PXCore::SaveData::BucketBase>>& buckets) override
    {
        buckets.push_back(std::make_unique<BucketGameplaySubmodule>());
    }
};

constexpr const char* RESOURCE = "wood";

struct Counters
{
    std::vector<PXGameplay::RollingCounter*> counters;
    std::vector<PXGameplay::ExperienceWidget*> bars;
};

// Half coin counters, half resource counters, each beside a bar.
Counters MakeCounters(Engine::Transform& canvas, int64_t count)
{
    Counters made;
    for (int64_t i = 0; i < count; ++i)
    {
        Engine::GameObject& object = Engine::GameObject::Create("Counter", &canvas, Kind::Rect);
        object.SetActive(false);
        Engine::Text& label = object.AddComponent<Engine::Text>();
        if (i % 2 == 0)
        {
            auto& coins = object.AddComponent<PXGameplay::CoinWidget>();
            coins.SetLabel(&label);
            made.counters.push_back(&coins);
        }
        else
        {
            auto& resource = object.AddComponent<PXGameplay::ResourcesWidget>();
            resource.SetResource(RESOURCE, &label);
            made.counters.push_back(&resource);
        }
        object.SetActive(true);
        made.bars.push_back(&MakeBar(canvas));
    }
    return made;
}

// Keeps every counter rolling between a few coins and a few million, and every bar filling.
void KeepRolling(const Counters& made)
{
    for (PXGameplay::RollingCounter* counter : made.counters)
        if (counter->ShownValue() == counter->Value())
            counter->SetValue(counter->Value() < 1000 ? 2500000 : 7, true);
    for (PXGameplay::ExperienceWidget* bar : made.bars)
        if (bar->ShownFill() == bar->TargetFill())
            bar->SetValue(bar->TargetFill() < 0.5f ? 0.95f : 0.05f, bar->TargetFill() < 0.5f);
}

void BM_CountersAndBarsStepping(benchmark::State& state)
{
    PXCore::RegisterFrameworkTypes();
    Engine::Testing::World world(1.0 / 60.0);
    ProgressBuckets buckets;
    PXCore::SaveData::SaveDataManager store;
    store.Initialise(&buckets);
    PXCore::Umbrella::InitialiseCoreUmbrella(&store, nullptr, nullptr, nullptr, nullptr, nullptr, {});
    PXGameplay::ResourcesManager::Instance()->RegisterResource(RESOURCE);
    PXGameplay::SimpleBank::Instance();
    PXGameplay::ExpData table;
    Engine::GameObject& experience = Engine::GameObject::Create("Experience");
    experience.SetActive(false);
    experience.AddComponent<PXGameplay::Experience>().SetXPData(&table);
    experience.AddComponent<PXGameplay::ExperienceManager>();
    experience.SetActive(true);
    Engine::GameObject& canvas = Engine::GameObject::Create("Canvas", nullptr, Kind::Rect);
    canvas.AddComponent<Engine::Canvas>();
    const Counters made = MakeCounters(canvas.Transform(), state.range(0));
    // A few full rolls up and down: every label and buffer has reached its size.
    MeasureSteadyFrames(state, world, [&] { KeepRolling(made); });
}
BENCHMARK(BM_CountersAndBarsStepping)->Arg(50)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
