/*
 * Ties a single key to a preference entry of its own, so this value is rewritten only when it
 * changes, independently of other buckets.
 */
#pragma once
#include "core/save_data/BucketBase.h"

namespace PXCore::SaveData
{
// The device identity.
class BucketDevice : public BucketBase
{
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_DEVICE";
    static constexpr const char* VENDOR_ID = "vendor_id";

    std::string_view GetBucketKey() const override { return BUCKET_KEY; }
    void AddKeys(KeyBucketDict& keyBucketDict) override { RegisterKeys(keyBucketDict, {VENDOR_ID}); }
};
} // namespace PXCore::SaveData
