/*
 * Claims the two sound switches for one bucket in the key table it is given; BucketBase does the
 * storing.
 */
#pragma once
#include "core/save_data/BucketBase.h"

namespace PXCore::SaveData
{
// The music and effects switches.
class BucketAudio : public BucketBase
{
public:
    // Also names the Prefs entry, so a changed text would no longer find saved switches.
    static constexpr const char* BUCKET_KEY = "Audio";
    static constexpr const char* MUSIC_ENABLED = "MUSIC_ENABLED";
    static constexpr const char* SFX_ENABLED = "SFX_ENABLED";

    std::string_view GetBucketKey() const override { return BUCKET_KEY; }
    void AddKeys(KeyBucketDict& keyBucketDict) override
    {
        RegisterKeys(keyBucketDict, {MUSIC_ENABLED, SFX_ENABLED});
    }
};
} // namespace PXCore::SaveData
