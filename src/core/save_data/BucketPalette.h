#pragma once
#include "core/save_data/BucketBase.h"

namespace PXCore::SaveData
{
// The colour-blind switch. Not created by the store; a game adds it through its delegate.
class BucketPalette : public BucketBase
{
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_PALETTE";
    static constexpr const char* COLOR_BLIND_ON = "COLOR_BLIND_ON";

    std::string_view GetBucketKey() const override { return BUCKET_KEY; }
    void AddKeys(KeyBucketDict& keyBucketDict) override { RegisterKeys(keyBucketDict, {COLOR_BLIND_ON}); }
};
} // namespace PXCore::SaveData
