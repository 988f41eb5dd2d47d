#pragma once
#include "core/save_data/BucketBase.h"

namespace PXCore::SaveData
{
// Consent answers. Not created by the store; a game adds it through its delegate.
class BucketGDPR : public BucketBase
{
public:
    static constexpr const char* BUCKET_KEY = "GDPR";
    static constexpr const char* AGREED = "agreed_";
    static constexpr const char* TIME_AGREED = "time_agreed_";

    std::string_view GetBucketKey() const override { return BUCKET_KEY; }
    void AddKeys(KeyBucketDict& keyBucketDict) override
    {
        RegisterKeys(keyBucketDict, {AGREED, TIME_AGREED});
    }
};
} // namespace PXCore::SaveData
