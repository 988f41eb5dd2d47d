/*
 * Checks which access objects the static facade holds, what they answer without services and what
 * a repeated initialise may change. Every test builds a World first, because the objects are
 * shared static state and a new engine run starts without them. InitialiseCore then creates the
 * core object, with null for each service left out. Advert calls on Pellix work before any
 * initialise, while CheckCanPlay and IsInAirplaneMode throw until the core object exists.
 */
#include "core/Umbrella.h"
#include "audio/AudioManager.h"
#include "core/DeviceSettingsManager.h"
#include "core/LocalPushNotification.h"
#include "core/Pellix.h"
#include "engine/core/GameObject.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <vector>

using PXCore::Umbrella;

namespace
{
// A null service offers nothing: an empty slot stays empty and a filled one keeps its service, so
// a test can call this repeatedly to fill slots step by step.
void InitialiseCore(PXCore::DeviceSettings::DeviceSettingsManager* deviceSettings = nullptr,
                    PXCore::Notifications::LocalPushNotification* notifications = nullptr)
{
    Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, deviceSettings, notifications, nullptr, nullptr, {});
}
} // namespace

TEST(Umbrella, AccessObjectsAreNoneUntilInitialisedAndFacadeCallsThatNeedThemFail)
{
    Engine::Testing::World world;
    EXPECT_EQ(Umbrella::Core(), nullptr);
    EXPECT_EQ(Umbrella::Audio(), nullptr);
    EXPECT_EQ(Umbrella::Haptics(), nullptr);
    EXPECT_EQ(Umbrella::Ads(), nullptr);
    EXPECT_EQ(Umbrella::GDPR(), nullptr);
    EXPECT_EQ(Umbrella::CrossPromotion(), nullptr);
    EXPECT_EQ(Umbrella::Rating(), nullptr);
    // The exception comes from the absent core access object, not from an absent service: after
    // InitialiseCore below, still with every service null, CheckCanPlay succeeds.
    EXPECT_THROW(Pellix::CheckCanPlay(), Engine::NullReferenceError);
    EXPECT_THROW(Pellix::IsInAirplaneMode(), Engine::NullReferenceError);

    InitialiseCore();
    PXCore::CoreAccess* core = Umbrella::Core();
    ASSERT_NE(core, nullptr);
    bool closed = false;
    EXPECT_TRUE(Pellix::CheckCanPlay([&] { closed = true; }));
    EXPECT_FALSE(closed);

    InitialiseCore();
    EXPECT_EQ(Umbrella::Core(), core); // an existing access object stays
}

TEST(Umbrella, EachEngineRunStartsFromAnEmptyFacade)
{
    Engine::Testing::World world;
    InitialiseCore();
    Umbrella::InitialiseAdsUmbrella();
    ASSERT_NE(Umbrella::Core(), nullptr);
    // Core and ads come from separate initialisers, so both are checked: a restart has to drop
    // each of them, or pointers from the ended run would be handed out in the next.
    world.Restart();
    EXPECT_EQ(Umbrella::Core(), nullptr);
    EXPECT_EQ(Umbrella::Ads(), nullptr);
}

TEST(Umbrella, AirplaneModeMeansNoReachabilityAtAll)
{
    Engine::Testing::World world;
    InitialiseCore();
    struct Case
    {
        Engine::NetworkReachability reachability;
        bool airplane;
    };
    const Case cases[] = {
        {Engine::NetworkReachability::NotReachable, true},
        {Engine::NetworkReachability::ReachableViaCarrierDataNetwork, false},
        {Engine::NetworkReachability::ReachableViaLocalAreaNetwork, false},
    };
    for (const Case& c : cases)
    {
        // Core was initialised once, before the loop, so the changing answers show that
        // reachability is read at the time of the call. Mobile data alone already counts as not
        // being in airplane mode.
        world.Platform().SetReachability(c.reachability);
        EXPECT_EQ(Pellix::IsInAirplaneMode(), c.airplane) << static_cast<int>(c.reachability);
        EXPECT_EQ(Umbrella::Core()->IsAirplaneMode(), c.airplane) << static_cast<int>(c.reachability);
    }
}

TEST(Umbrella, DeviceAndNotificationCallsNeedTheirServicesWhichALaterInitialiseCanFill)
{
    Engine::Testing::World world;
    InitialiseCore();
    PXCore::CoreAccess& core = *Umbrella::Core();
    // Without a device service the queries answer with an empty optional, while scheduling without
    // a notification service throws.
    EXPECT_EQ(core.DeviceGetLanguageCode(), std::nullopt);
    EXPECT_EQ(core.DeviceGetRegion(), std::nullopt);
    EXPECT_THROW(core.CreateLocalPushNotification(1000, "Come back", "Your saw misses you", "return"),
                 Engine::NullReferenceError);

    // A later initialise fills only what is still empty.
    PXCore::DeviceSettings::DeviceSettingsManager deviceSettings;
    PXCore::Notifications::LocalPushNotification notifications;
    PXCore::Notifications::LocalPushNotification otherNotifications;
    InitialiseCore(&deviceSettings, &notifications);
    // Null must not clear the device settings here, and the second notification service must not
    // displace the first, so both slots still hold what the previous call gave.
    InitialiseCore(nullptr, &otherNotifications);
    EXPECT_EQ(Umbrella::Core(), &core);
    EXPECT_EQ(core.DeviceGetLanguageCode(), "en");
    EXPECT_EQ(core.DeviceGetRegion(), "US");

    // No frame is stepped after this reading, so the due time can be compared exactly: the
    // surviving entry is due at now + 90'000, the second call's delay, not at now + 60'000.
    const int64_t now = Engine::Application::GetClock().EpochMilliseconds();
    core.CreateLocalPushNotification(60'000, "Come back", "Your saw misses you", "return");
    core.CreateLocalPushNotification(90'000, "Come back", "Still waiting", "return");
    ASSERT_EQ(notifications.GetScheduled().size(), 1u); // the same cancel key replaces
    EXPECT_EQ(notifications.GetScheduled()[0].dueEpochMilliseconds, now + 90'000);
    EXPECT_EQ(notifications.GetScheduled()[0].messageBody, "Still waiting");
    EXPECT_TRUE(otherNotifications.GetScheduled().empty());
}

TEST(Umbrella, SecondAudioInitialiseLeavesTheFirstAccessObjectAndManager)
{
    Engine::Testing::World world;
    PXAudio::AudioManager first, second; // never initialised: the access object only holds them
    PXAudio::AudioManager* firstManager = &first;
    PXAudio::AudioManager* secondManager = &second;

    Umbrella::InitialiseAudioUmbrella(firstManager);
    PXCore::AudioAccess* audio = Umbrella::Audio();
    ASSERT_NE(audio, nullptr);
    Umbrella::InitialiseAudioUmbrella(secondManager);
    EXPECT_EQ(Umbrella::Audio(), audio);
    EXPECT_EQ(Umbrella::Audio()->GetAudioManager(), firstManager);
}

TEST(Umbrella, AdvertsRatingAndPromotionAreInert)
{
    Engine::Testing::World world;
    using VideoResult = PXCore::AdsAccess::VideoResult;

    // The facade needs no access object for these.
    std::vector<const char*> calls;
    Pellix::ShowRewardAd(
        "continue", [&] { calls.push_back("success"); }, [&] { calls.push_back("fail"); });
    Pellix::ShowInterstitialAd("level_end", [&] { calls.push_back("finished"); });
    Pellix::ShowRewardAd("continue"); // no callbacks: nothing to call
    Pellix::EnableBannerAds(true);
    Pellix::ShowRateUs();
    Pellix::IncreaseRewardAdOfferedCount();
    EXPECT_EQ(calls, (std::vector<const char*>{"success", "finished"}));

    Umbrella::InitialiseAdsUmbrella();
    Umbrella::InitialiseGDPRUmbrella();
    Umbrella::InitialiseCrossPromotionUmbrella();
    Umbrella::InitialiseRatingUmbrella();
    PXCore::AdsAccess& ads = *Umbrella::Ads();
    std::vector<VideoResult> results;
    ads.ShowRewardAd("continue", [&](VideoResult r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Finished}); // at once, watched to the end
    EXPECT_EQ(static_cast<int>(VideoResult::Finished), 3);
    bool interstitial = false;
    ads.ShowInterstitialAd("level_end", [&] { interstitial = true; });
    EXPECT_TRUE(interstitial);
    ads.ShowInterstitialAd("level_end", {});
    // The queries say no although the show calls above report completion at once. A caller that
    // asks first skips the advert, and one that does not ask still gets its callback and can go
    // on.
    EXPECT_FALSE(ads.CanShowInterstitialAd("level_end"));
    EXPECT_FALSE(ads.CanShowRewardAd("continue"));
    EXPECT_FALSE(ads.IsAdShowing());
    EXPECT_FALSE(Umbrella::CrossPromotion()->TryShowCrossPromotionBootInterstitial());
    Engine::GameObject& container = Engine::GameObject::Create("Promo");
    EXPECT_FALSE(Umbrella::CrossPromotion()->TryShowCrossPromotionAmbient(container.Transform()));
}
