#pragma once
#include "engine/assets/DataAsset.h"
#include "engine/core/Type.h"

#include <cstdint>
#include <vector>

namespace PXGameplay
{
// The designer's experience table: one entry per level, in level order.
class ExpData : public Engine::DataAsset
{
    ENGINE_TYPE(PXGameplay::ExpData, Engine::DataAsset)

public:
    struct LevelData
    {
        ENGINE_RECORD(PXGameplay::ExpData::LevelData)

    public:
        int32_t nextLevelXP = 0; // the XP that completes this level
        int32_t reward = 0;      // announced when this level is reached
        ENGINE_FIELDS(nextLevelXP, reward)
    };

    std::vector<LevelData> levelData; // designer-set
    ENGINE_FIELDS(levelData)
};
} // namespace PXGameplay
