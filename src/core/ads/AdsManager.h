#pragma once
#include <cstdint>

namespace PXAds::Ads
{
// The advertising shell. No advert network is linked into this build; only the outcome of a
// rewarded video is shared with the rest of the framework.
class AdsManager
{
public:
    enum class VideoResult : int32_t
    {
        Failed = 0,
        FailedNoInternet = 1,
        Skipped = 2,
        Finished = 3,
    };
};
} // namespace PXAds::Ads
