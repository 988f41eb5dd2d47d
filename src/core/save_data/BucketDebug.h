/*
 * Supplies the bucket key and the one registered key for the debugger's settings; values, change
 * tracking, loading and saving all come from BucketBase.
 */
#pragma once
#include "core/save_data/BucketBase.h"

namespace PXCore::SaveData
{
// The debugger's saved settings.
class BucketDebug : public BucketBase
{
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_DEBUG";
    static constexpr const char* DEBUGGER_SETTINGS = "debugger_settings";

    std::string_view GetBucketKey() const override { return BUCKET_KEY; }
    void AddKeys(KeyBucketDict& keyBucketDict) override { RegisterKeys(keyBucketDict, {DEBUGGER_SETTINGS}); }
};
} // namespace PXCore::SaveData
