#pragma once
#include "engine/assets/DataAsset.h"
#include "gameplay/levels/SceneReference.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PXGameplay
{
// The designer's list of one scene per stage, each with an id for outside systems.
class SimpleSceneListData : public Engine::DataAsset
{
    ENGINE_TYPE(PXGameplay::SimpleSceneListData, Engine::DataAsset)

public:
    struct SceneData
    {
        ENGINE_RECORD(PXGameplay::SimpleSceneListData::SceneData)

    public:
        std::string clientId; // designer-set
        SceneReference scene; // designer-set
        ENGINE_FIELDS(clientId, scene)
    };

    // The entry index a stage uses (see LoopedListIndex); the operations below throw as it does.
    int32_t LoopedLevel(int32_t stageIndex, int32_t loopedLevelbuffer) const;
    const SceneReference& GetScene(int32_t stageIndex, int32_t loopedLevelbuffer) const;
    const std::string& GetClientId(int32_t stageIndex, int32_t loopedLevelBuffer) const;
    // The scene name of the last entry with this id; empty when no entry has it.
    std::string GetSceneNameFromClientID(const std::string& clientID) const;

    std::vector<SceneData> levels; // designer-set
    ENGINE_FIELDS(levels)
};
} // namespace PXGameplay
