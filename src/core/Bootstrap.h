#pragma once
#include "core/BaseBehaviour.h"
#include "core/ServiceStartUp.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class DataAsset;
class GameObject;
} // namespace Engine
namespace PXCore::Interface
{
class CoreUIInterface;
class CoreInputInterface;
class SaveDataInterface;
} // namespace PXCore::Interface
namespace PXCore::SaveData
{
class SaveDataManager;
}
namespace PXCore::Stats
{
class UseStatsManager;
}
namespace PXCore::Input
{
class PXInputController;
}
namespace PXCore::DeviceSettings
{
class DeviceSettingsManager;
}
namespace PXCore::Notifications
{
class LocalPushNotification;
}
namespace PXCore::UI
{
class CoreUI;
}
namespace PXCore::Network
{
class NetworkSettingsManager;
}

namespace PXCore
{
class AppDelegateLoudspeaker;

// The first scene's start-up behaviour. When it is created it brings up the core services in a fixed
// order, publishes them through the Umbrella facade and then switches on the game's objects in the
// designer's order, so every manager's Init runs after all services exist. It relays the app's pause
// and quit notices to the services, between the high- and low-priority CoreEvents notices.
//
// One per app run: a bootstrap created while another lives (a later scene holding one) removes its
// whole object and does nothing else. The services live until the engine shuts down.
class Bootstrap : public PXCore::Utils::BaseBehaviour
{
    ENGINE_TYPE(PXCore::Bootstrap, PXCore::Utils::BaseBehaviour)

public:
    static constexpr const char* PERMISSIONS_ASKED = "permissions_asked";

    // The live bootstrap; none before start-up and after the engine shut down.
    static Engine::Ref<Bootstrap> Instance() { return s_instance; }

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    struct Services;

    void StartUp();
    void CoreStep();
    // A registered service's step (audio, haptics); a service that is not part of the build is skipped.
    void ServiceStartUpStep(ServiceStep step, const char* serviceName);
    void SwitchOnSceneObjects();
    void AskForStoragePermission();
    void HandleMemoryWarning();
    bool IsLive() const { return s_instance.Get() == this; }

    static inline Engine::Ref<Bootstrap> s_instance;

    Engine::Ref<PXCore::Interface::CoreUIInterface> m_coreUIInterface;     // designer-set
    Engine::Ref<PXCore::Interface::CoreInputInterface> m_inputInterface;   // designer-set
    Engine::Ref<PXCore::Interface::SaveDataInterface> m_saveDataInterface; // designer-set
    // The audio service's designer asset, handed to the audio start-up step.
    Engine::Ref<Engine::DataAsset> m_audioInterface;                    // designer-set
    std::vector<Engine::Ref<Engine::GameObject>> m_sceneExecutionOrder; // designer-set

    // The services. The plain ones are kept by a holder that the engine drops at shutdown, after every
    // scene object, so no OnDestroy elsewhere can outlive them; each pointer is set at its step.
    Services* m_services = nullptr;
    PXCore::SaveData::SaveDataManager* m_saveDataManager = nullptr;
    PXCore::Stats::UseStatsManager* m_useStatsManager = nullptr;
    PXCore::UI::CoreUI* m_coreUI = nullptr;
    PXCore::Network::NetworkSettingsManager* m_networkSettingsManager = nullptr;
    PXCore::Notifications::LocalPushNotification* m_localPushNotification = nullptr;
    Engine::Ref<AppDelegateLoudspeaker> m_appDelegateLoudspeaker;
    Engine::Ref<PXCore::DeviceSettings::DeviceSettingsManager> m_deviceSettingsManager;
    Engine::Ref<PXCore::Input::PXInputController> m_inputController;
    bool m_listeningForMemoryWarnings = false;
    ENGINE_FIELDS(m_coreUIInterface, m_inputInterface, m_saveDataInterface, m_audioInterface,
                  m_sceneExecutionOrder)
};
} // namespace PXCore
