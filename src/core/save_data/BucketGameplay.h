#pragma once
#include "core/save_data/BucketBase.h"

// The game's own bucket; its one key is registered and never read or written.
class BucketGameplay : public PXCore::SaveData::BucketBase
{
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_GAMEPLAY";
    static constexpr const char* SAMPLE_KEY = "sample_ley";

    std::string_view GetBucketKey() const override { return BUCKET_KEY; }
    void AddKeys(PXCore::SaveData::KeyBucketDict& keyBucketDict) override
    {
        RegisterKeys(keyBucketDict, {SAMPLE_KEY});
    }
};
