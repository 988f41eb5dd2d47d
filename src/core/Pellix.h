#pragma once
#include <functional>
#include <string>

// The static convenience facade over PXCore::Umbrella. Calls that need a service fail with
// Engine::NullReferenceError when its access object has not been made yet; the advertising, rating
// and promotion calls are inert in this build and need none.
class Pellix
{
public:
    Pellix() = delete;

    // True: play may go on (the core access object's connection check).
    static bool CheckCanPlay(const std::function<void()>& closeCallback = {});
    static bool IsInAirplaneMode();

    // Completes at once as watched: success is called (if given), fail never.
    static void ShowRewardAd(const std::string& location, const std::function<void()>& success = {},
                             const std::function<void()>& fail = {});
    static void ShowInterstitialAd(const std::string& location, const std::function<void()>& finished = {});
    static void EnableBannerAds(bool enabled) {}
    static void ShowRateUs() {}
    static void IncreaseRewardAdOfferedCount() {}
};
