/*
 * Answers ad requests on the spot: the callback runs before the call returns, and the location is
 * not used.
 */
#include "core/AdsAccess.h"

namespace PXCore
{
void AdsAccess::ShowInterstitialAd(const std::string& location,
                                   const std::function<void()>& interstitalFinished)
{
    // Calling an empty std::function throws, hence the test.
    if (interstitalFinished)
        interstitalFinished();
}

void AdsAccess::ShowRewardAd(const std::string& location,
                             const std::function<void(VideoResult)>& rewardAdFinished)
{
    if (rewardAdFinished)
        rewardAdFinished(VideoResult::Finished);
}
} // namespace PXCore
