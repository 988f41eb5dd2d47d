#pragma once
#include "core/Umbrella.h"
#include "core/save_data/BucketGameplay.h"
#include "core/save_data/BucketGameplaySubmodule.h"
#include "core/save_data/SaveDataManager.h"
#include "core/save_data/SaveValue.h"
#include "core/ui/PopUpKit.h"
#include "gameplay/economy/UpgradeData.h"

#include <memory>
#include <string>
#include <vector>

namespace EconomyKit
{
// The game's buckets, as the boot scene's supplier adds them.
struct GameBuckets final : PXCore::SaveData::SaveDataManager::IDelegate
{
    void
    CreateProjectBuckets(std::vector<std::unique_ptr<PXCore::SaveData::BucketBase>>& bucketsToAdd) override
    {
        bucketsToAdd.push_back(std::make_unique<BucketGameplaySubmodule>());
        bucketsToAdd.push_back(std::make_unique<BucketGameplay>());
    }
};

// A world with the save store (with the game's buckets) and a main canvas published, as start-up
// leaves them.
struct EconomyWorld
{
    Engine::Testing::World world{0.01};
    GameBuckets buckets;
    std::unique_ptr<PXCore::SaveData::SaveDataManager> store;
    PopUpKit::Delegate delegate;
    PXCore::UI::CoreUI coreUI;
    Engine::GameObject* canvas = nullptr;

    EconomyWorld()
    {
        PXCore::RegisterFrameworkTypes();
        Publish();
    }

    // The stored form of one value of the progress bucket ("simple_bank_money", or a key and sub-key
    // joined); none when it was never written.
    const PXCore::SaveData::SaveValue* Stored(const std::string& fullKey) const
    {
        const PXCore::SaveData::BucketBase* bucket = store->GetBucketForKey("simple_bank_money");
        return bucket ? bucket->FindValue(fullKey) : nullptr;
    }
    // Run two: the same data folder, a fresh store reading what the last run saved.
    void Restart()
    {
        store->Save();
        world.Restart();
        Publish();
    }

private:
    void Publish()
    {
        store = std::make_unique<PXCore::SaveData::SaveDataManager>();
        store->Initialise(&buckets);
        canvas = &Engine::GameObject::Create("Canvas", nullptr, Engine::GameObject::TransformKind::Rect);
        delegate.canvas = &canvas->AddComponent<Engine::Canvas>();
        coreUI.Initialise(&delegate);
        PXCore::Umbrella::InitialiseCoreUmbrella(store.get(), nullptr, nullptr, nullptr, &coreUI, nullptr,
                                                 {});
    }
};

// Data made in code: a linear curve unless the test changes it.
inline std::unique_ptr<PXGameplay::UpgradeData>
LinearUpgrade(int64_t initialCost, float costStep, float initialValue = 1.0f, float valueStep = 1.0f)
{
    auto data = std::make_unique<PXGameplay::UpgradeData>();
    PXGameplay::UpgradeCost cost;
    cost.initialValue = initialCost;
    cost.increaseValue = costStep;
    data->SetUpgradeCostObject(cost);
    PXGameplay::UpgradeValue value;
    value.initialValue = initialValue;
    value.increaseValue = valueStep;
    data->SetUpgradeValueObject(value);
    return data;
}
} // namespace EconomyKit
