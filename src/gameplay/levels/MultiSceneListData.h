#pragma once
#include "engine/assets/DataAsset.h"
#include "engine/core/Ref.h"
#include "gameplay/levels/SceneReference.h"
#include "gameplay/levels/StageDifficultyData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PXGameplay
{
// The designer's list of several scenes per entry: hand-made stages (one entry per stage), or pools of
// scenes by difficulty (one entry per difficulty value).
class MultiSceneListData : public Engine::DataAsset
{
    ENGINE_TYPE(PXGameplay::MultiSceneListData, Engine::DataAsset)

public:
    struct SceneData
    {
        ENGINE_RECORD(PXGameplay::MultiSceneListData::SceneData)

    public:
        std::string clientId;               // designer-set
        std::vector<SceneReference> scenes; // designer-set
        ENGINE_FIELDS(clientId, scenes)
    };

    // The entry index a stage uses (see LoopedListIndex); the operations below throw as it does.
    int32_t LoopedLevel(int32_t stageIndex, int32_t loopedLevelbuffer) const;
    const std::vector<SceneReference>& GetScenes(int32_t stageIndex, int32_t loopedLevelbuffer) const;
    const std::string& GetClientId(int32_t stageIndex, int32_t loopedLevelBuffer) const;

    bool isDifficultyScaleData = false;                   // designer-set
    Engine::Ref<StageDifficultyData> stageDifficultyData; // designer-set
    std::vector<SceneData> levels;                        // designer-set
    ENGINE_FIELDS(isDifficultyScaleData, stageDifficultyData, levels)
};
} // namespace PXGameplay
