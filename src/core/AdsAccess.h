#pragma once
#include "core/ads/AdsManager.h"

#include <functional>
#include <string>

namespace PXCore
{
// The facade's access to advertising. No advert network is linked: nothing is ever available, an
// interstitial finishes at once and a rewarded video completes at once as watched to the end.
class AdsAccess
{
public:
    using VideoResult = PXAds::Ads::AdsManager::VideoResult;

    bool CanShowInterstitialAd(const std::string& location) const { return false; }
    bool CanShowRewardAd(const std::string& location) const { return false; }
    bool IsAdShowing() const { return false; }
    void ShowInterstitialAd(const std::string& location, const std::function<void()>& interstitalFinished);
    void ShowRewardAd(const std::string& location, const std::function<void(VideoResult)>& rewardAdFinished);
    void SetBannerAdsEnabled(bool enabled) {}
    void SetBannerSizeToRegular() {}
    void SetBannerSizeToRectangular() {}
};
} // namespace PXCore
