// The economy on screen: a money change refreshing twenty upgrade buttons (labels formatted, states
// chosen), and steady frames with those buttons shown; with the heap allocations each costs (counted
// by replacing the global operator new).
#include "Allocations.h"
#include "core/Umbrella.h"
#include "core/save_data/BucketGameplay.h"
#include "core/save_data/BucketGameplaySubmodule.h"
#include "core/save_data/SaveDataManager.h"
#include "core/ui/CoreUI.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "gameplay/economy/ProjectUpgrades.h"
#include "gameplay/economy/SimpleBank.h"
#include "gameplay/economy/UpgradeButton.h"
#include "gameplay/economy/UpgradeData.h"
#include "gameplay/economy/UpgradeManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace
{
constexpr int BUTTONS = 20;

struct GameBuckets final : PXCore::SaveData::SaveDataManager::IDelegate
{
    void
    CreateProjectBuckets(std::vector<std::unique_ptr<PXCore::SaveData::BucketBase>>& bucketsToAdd) override
    {
        bucketsToAdd.push_back(std::make_unique<BucketGameplaySubmodule>());
        bucketsToAdd.push_back(std::make_unique<BucketGameplay>());
    }
};

struct CanvasOnly final : PXCore::UI::CoreUI::IDelegate
{
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<PXCore::UI::PopUpBase> GetInfoPopUp() const override { return {}; }
    Engine::Ref<PXCore::UI::PopUpBase> GetForceConnectionPopUp() const override { return {}; }
    Engine::Ref<Engine::Canvas> GetCanvas() const override { return canvas; }
};

// The shipped start screen, and nineteen more copies of its upgrade button beside the first.
struct ButtonsOnScreen
{
    Engine::Testing::World world{1.0 / 60.0};
    GameBuckets buckets;
    PXCore::SaveData::SaveDataManager store;
    CanvasOnly delegate;
    PXCore::UI::CoreUI coreUI;

    ButtonsOnScreen()
    {
        Engine::Log::SetConsoleEnabled(false);
        PXCore::RegisterFrameworkTypes();
        RegisterGameTypes();
        store.Initialise(&buckets);
        Engine::GameObject& canvas =
            Engine::GameObject::Create("Canvas", nullptr, Engine::GameObject::TransformKind::Rect);
        delegate.canvas = &canvas.AddComponent<Engine::Canvas>();
        coreUI.Initialise(&delegate);
        PXCore::Umbrella::InitialiseCoreUmbrella(&store, nullptr, nullptr, nullptr, &coreUI, nullptr, {});
        PXGameplay::UpgradeManager::Instance()->Register(
            PXGameplay::ProjectUpgrades::OFFLINE_EARNINGS,
            Engine::Resources::Load<PXGameplay::UpgradeData>("Economy/OfflineEarnings"), 0);
        Engine::GameObject& screen =
            Engine::Instantiate(Engine::Resources::Load<Engine::GameObject>("Prefabs/Screens/StartScreen"),
                                &canvas.Transform(), false);
        Engine::GameObject& button = screen.GetComponentInChildren<PXGameplay::UpgradeButton>()->GameObject();
        for (int i = 1; i < BUTTONS; ++i)
            Engine::Instantiate(button, &screen.Transform(), false);
        world.Step(5); // started, first states played, lists at their steady size
    }
    ~ButtonsOnScreen() { Engine::Log::SetConsoleEnabled(true); }
};

void BM_MoneyChangeRefreshesTwentyButtons(benchmark::State& state)
{
    ButtonsOnScreen screen;
    const Engine::Ref<PXGameplay::SimpleBank> bank = PXGameplay::SimpleBank::Instance();
    int64_t money = 0;
    const int64_t before = Bench::AllocationCount();
    for (auto _ : state)
    {
        // Across the price each time, so every button changes its look (and its hint) as well as its
        // labels.
        money = money == 0 ? 1000 : 0;
        bank->OverrideMoney(money);
        // A frame between changes, as in play: the engine tidies its behaviour lists at frame ends,
        // and the hint arrows switched on and off leave them to tidy.
        state.PauseTiming();
        screen.world.Step();
        state.ResumeTiming();
    }
    state.counters["allocs_per_change"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MoneyChangeRefreshesTwentyButtons)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameWithTwentyButtons(benchmark::State& state)
{
    ButtonsOnScreen screen;
    const int64_t before = Bench::AllocationCount();
    for (auto _ : state)
        screen.world.Step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameWithTwentyButtons)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
