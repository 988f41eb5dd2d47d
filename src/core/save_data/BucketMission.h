#pragma once
#include "core/save_data/BucketBase.h"

namespace PXCore::SaveData
{
// Mission progress. Not created by the store; a game adds it through its delegate.
class BucketMission : public BucketBase
{
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_MISSION";
    static constexpr const char* CURRENT_QUEST_INDEX = "current_quest_index";

    std::string_view GetBucketKey() const override { return BUCKET_KEY; }
    void AddKeys(KeyBucketDict& keyBucketDict) override
    {
        RegisterKeys(keyBucketDict, {CURRENT_QUEST_INDEX});
    }
};
} // namespace PXCore::SaveData
