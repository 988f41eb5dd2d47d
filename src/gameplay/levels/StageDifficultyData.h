#pragma once
#include "engine/assets/DataAsset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PXGameplay
{
// The designer's difficulty sequences, one row per stage: the difficulty of each scene of the stage in
// load order. A difficulty value indexes the pools of the difficulty scene list.
class StageDifficultyData : public Engine::DataAsset
{
    ENGINE_TYPE(PXGameplay::StageDifficultyData, Engine::DataAsset)

public:
    struct LevelDifficulty
    {
        ENGINE_RECORD(PXGameplay::StageDifficultyData::LevelDifficulty)

    public:
        std::vector<int32_t> difficulties; // designer-set
        ENGINE_FIELDS(difficulties)
    };

    // Display names of the difficulty values; index = value.
    std::vector<std::string> difficultyList = {"Easy", "Easy medium", "Medium", "Medium Hard",
                                               "Hard"}; // designer-set
    std::vector<LevelDifficulty> levels;                // designer-set
    ENGINE_FIELDS(difficultyList, levels)
};
} // namespace PXGameplay
