#pragma once
#include "core/Umbrella.h"
#include "core/save_data/BucketGameplaySubmodule.h"
#include "core/save_data/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "gameplay/progress/ExpData.h"
#include "gameplay/progress/Experience.h"
#include "gameplay/progress/ExperienceManager.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

namespace ProgressKit
{
// The game's bucket of progress keys, as the game's save interface adds it.
class GameBuckets final : public PXCore::SaveData::SaveDataManager::IDelegate
{
public:
    void CreateProjectBuckets(std::vector<std::unique_ptr<PXCore::SaveData::BucketBase>>& buckets) override
    {
        buckets.push_back(std::make_unique<BucketGameplaySubmodule>());
    }
};

// The save store with the game's buckets, published through the core access object; make it again
// after a restart to read back what the last run saved.
inline std::unique_ptr<PXCore::SaveData::SaveDataManager> Publish()
{
    GameBuckets buckets;
    auto store = std::make_unique<PXCore::SaveData::SaveDataManager>();
    store->Initialise(&buckets);
    PXCore::Umbrella::InitialiseCoreUmbrella(store.get(), nullptr, nullptr, nullptr, nullptr, nullptr, {});
    return store;
}

// A table of (threshold, reward) entries; lives as long as the test holds it.
inline std::unique_ptr<PXGameplay::ExpData> Table(std::initializer_list<std::pair<int32_t, int32_t>> entries)
{
    auto data = std::make_unique<PXGameplay::ExpData>();
    for (const auto& [threshold, reward] : entries)
    {
        PXGameplay::ExpData::LevelData level;
        level.nextLevelXP = threshold;
        level.reward = reward;
        data->levelData.push_back(level);
    }
    return data;
}

// The experience manager and its Experience on one object, switched on once both are set up, as the
// boot scene holds them.
inline PXGameplay::ExperienceManager& MakeExperience(PXGameplay::ExpData& table, bool accumulative,
                                                     bool saveBetweenBoots)
{
    Engine::GameObject& object = Engine::GameObject::Create("Experience");
    object.SetActive(false);
    PXGameplay::Experience& xp = object.AddComponent<PXGameplay::Experience>();
    xp.SetXPData(&table);
    xp.SetAccumulativeXP(accumulative);
    PXGameplay::ExperienceManager& manager = object.AddComponent<PXGameplay::ExperienceManager>();
    manager.SetSaveBetweenBoots(saveBetweenBoots);
    object.SetActive(true);
    return manager;
}
} // namespace ProgressKit
