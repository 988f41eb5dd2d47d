#pragma once
#include "core/save_data/BucketBase.h"

namespace PXCore::SaveData
{
// Analytics flags. Not created by the store; a game adds it through its delegate.
class BucketAnalytics : public BucketBase
{
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_ANALYTICS";
    static constexpr const char* SENT_PLAYER_INSTALL_EVENT = "sent_player_install_event";

    std::string_view GetBucketKey() const override { return BUCKET_KEY; }
    void AddKeys(KeyBucketDict& keyBucketDict) override
    {
        RegisterKeys(keyBucketDict, {SENT_PLAYER_INSTALL_EVENT});
    }
};
} // namespace PXCore::SaveData
