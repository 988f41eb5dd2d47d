/*
 * Keeps one registered key in a preference entry of its own, named BUCKET_HAPTIC_MANAGER rather
 * than after the class; BucketBase does the storing.
 */
#pragma once
#include "core/save_data/BucketBase.h"

namespace PXCore::SaveData
{
// The haptics switch.
class BucketHaptic : public BucketBase
{
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_HAPTIC_MANAGER";
    static constexpr const char* HAPTIC_ENABLED = "haptic_enabled";

    std::string_view GetBucketKey() const override { return BUCKET_KEY; }
    void AddKeys(KeyBucketDict& keyBucketDict) override { RegisterKeys(keyBucketDict, {HAPTIC_ENABLED}); }
};
} // namespace PXCore::SaveData
