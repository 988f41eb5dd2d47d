#pragma once
#include "core/AdsAccess.h"
#include "core/AudioAccess.h"
#include "core/CoreAccess.h"
#include "core/CrossPromotionAccess.h"
#include "core/GDPRAccess.h"
#include "core/HapticsAccess.h"
#include "core/RatingAccess.h"

#include <memory>

namespace PXCore
{
// The service facade: one access object per service group, each made once by its initialise
// operation (a second call leaves the first in place). The getters return none (null) until then.
// Access objects live to the end of the app run; when the engine shuts down they are dropped with
// the services they point at, so a new run in the same process starts from an empty facade.
class Umbrella
{
public:
    static Umbrella& Instance();

    static void InitialiseCoreUmbrella(PXCore::SaveData::SaveDataManager* saveDataManager,
                                       PXCore::Stats::UseStatsManager* useStatsManager,
                                       PXCore::DeviceSettings::DeviceSettingsManager* deviceSettingsManager,
                                       PXCore::Notifications::LocalPushNotification* localPushNotification,
                                       PXCore::UI::CoreUI* coreUI,
                                       PXCore::Network::NetworkSettingsManager* networkSettingsManager,
                                       Engine::Ref<PXCore::Input::PXInputController> inputController);
    // The audio and haptics services reach the facade through the interfaces their managers implement.
    static void InitialiseAudioUmbrella(IAudioService* audioManager);
    static void InitialiseHapticsUmbrella(Engine::Ref<Engine::Behaviour> hapticsManager);
    static void InitialiseAdsUmbrella();
    static void InitialiseGDPRUmbrella();
    static void InitialiseCrossPromotionUmbrella();
    static void InitialiseRatingUmbrella();

    static CoreAccess* Core() { return Instance().m_coreAccess.get(); }
    static AudioAccess* Audio() { return Instance().m_audioAccess.get(); }
    static HapticsAccess* Haptics() { return Instance().m_hapticsAccess.get(); }
    static AdsAccess* Ads() { return Instance().m_adsAccess.get(); }
    static GDPRAccess* GDPR() { return Instance().m_gdprAccess.get(); }
    static CrossPromotionAccess* CrossPromotion() { return Instance().m_crossPromotionAccess.get(); }
    static RatingAccess* Rating() { return Instance().m_ratingAccess.get(); }

    // Drops every access object. The engine's shutdown does this; exposed for code that ends a run
    // by hand.
    static void Reset();

private:
    Umbrella() = default;
    static Umbrella& ForInitialise();

    std::unique_ptr<CoreAccess> m_coreAccess;
    std::unique_ptr<AudioAccess> m_audioAccess;
    std::unique_ptr<HapticsAccess> m_hapticsAccess;
    std::unique_ptr<AdsAccess> m_adsAccess;
    std::unique_ptr<GDPRAccess> m_gdprAccess;
    std::unique_ptr<CrossPromotionAccess> m_crossPromotionAccess;
    std::unique_ptr<RatingAccess> m_ratingAccess;
};
} // namespace PXCore
