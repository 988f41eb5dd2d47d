/*
 * Fills and empties the single facade that hands out the service access objects. Each initialise
 * operation goes through ForInitialise, which ties the facade to the engine run, and then
 * CreateOnce, which builds the access object if its slot is empty. At engine shutdown the run
 * scope's destructor empties the slots again.
 */
#include "core/Umbrella.h"

#include "engine/core/Application.h"

namespace PXCore
{
namespace
{
// True while a run scope exists; it keeps ForInitialise from adding a second one.
bool s_runScoped = false;

// Engine systems are destroyed when the engine shuts down, after every scene object has gone: the
// one moment the facade's services are known to be gone too.
class UmbrellaRunScope final : public Engine::EngineSystem
{
public:
    UmbrellaRunScope() { s_runScoped = true; }
    ~UmbrellaRunScope() override
    {
        // With the flag cleared, the first initialise operation of a later run adds a new scope.
        s_runScoped = false;
        Umbrella::Reset();
    }
};

// The arguments are used only when the slot is empty; a repeated call gets the first object back.
template <class T, class... Args> T& CreateOnce(std::unique_ptr<T>& access, Args&&... args)
{
    if (!access)
        access = std::make_unique<T>(std::forward<Args>(args)...);
    return *access;
}
} // namespace

Umbrella& Umbrella::Instance()
{
    // With no destructor at process exit, the facade can still be reached from the destructors of
    // other statics.
    static Umbrella* instance = new Umbrella(); // never destroyed
    return *instance;
}

Umbrella& Umbrella::ForInitialise()
{
    // Only the initialise operations store anything, so the run scope that empties the facade at
    // shutdown joins with the first of them.
    if (!s_runScoped && Engine::Application::IsInitialised())
        Engine::Application::AddSystem(Engine::SystemSlot::RUN_SCOPE, std::make_unique<UmbrellaRunScope>());
    return Instance();
}

void Umbrella::Reset()
{
    // The run scope stays in place after a reset by hand, so objects made later are still dropped
    // at shutdown.
    Umbrella& umbrella = Instance();
    umbrella.m_coreAccess.reset();
    umbrella.m_audioAccess.reset();
    umbrella.m_hapticsAccess.reset();
    umbrella.m_adsAccess.reset();
    umbrella.m_gdprAccess.reset();
    umbrella.m_crossPromotionAccess.reset();
    umbrella.m_ratingAccess.reset();
}

void Umbrella::InitialiseCoreUmbrella(PXCore::SaveData::SaveDataManager* saveDataManager,
                                      PXCore::Stats::UseStatsManager* useStatsManager,
                                      PXCore::DeviceSettings::DeviceSettingsManager* deviceSettingsManager,
                                      PXCore::Notifications::LocalPushNotification* localPushNotification,
                                      PXCore::UI::CoreUI* coreUI,
                                      PXCore::Network::NetworkSettingsManager* networkSettingsManager,
                                      Engine::Ref<PXCore::Input::PXInputController> inputController)
{
    // Only the creation is guarded: Initialise runs on each call, also when the access object
    // already exists.
    CreateOnce(ForInitialise().m_coreAccess)
        .Initialise(saveDataManager, useStatsManager, deviceSettingsManager, localPushNotification, coreUI,
                    networkSettingsManager, inputController);
}

void Umbrella::InitialiseAudioUmbrella(IAudioService* audioManager)
{
    // The manager goes to the constructor, so a second call with another manager changes nothing.
    CreateOnce(ForInitialise().m_audioAccess, audioManager);
}

void Umbrella::InitialiseHapticsUmbrella(Engine::Ref<Engine::Behaviour> hapticsManager)
{
    CreateOnce(ForInitialise().m_hapticsAccess, hapticsManager);
}

void Umbrella::InitialiseAdsUmbrella()
{
    CreateOnce(ForInitialise().m_adsAccess);
}
void Umbrella::InitialiseGDPRUmbrella()
{
    CreateOnce(ForInitialise().m_gdprAccess);
}
void Umbrella::InitialiseCrossPromotionUmbrella()
{
    CreateOnce(ForInitialise().m_crossPromotionAccess);
}
void Umbrella::InitialiseRatingUmbrella()
{
    CreateOnce(ForInitialise().m_ratingAccess);
}
} // namespace PXCore
