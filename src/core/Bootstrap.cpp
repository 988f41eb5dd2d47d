#include "core/Bootstrap.h"

#include "core/AppDelegateLoudspeaker.h"
#include "core/CoreEvents.h"
#include "core/CoreInputInterface.h"
#include "core/CoreUIInterface.h"
#include "core/DeviceSettingsManager.h"
#include "core/LocalPushNotification.h"
#include "core/NetworkSettingsManager.h"
#include "core/PXInputController.h"
#include "core/Umbrella.h"
#include "core/UseStatsManager.h"
#include "core/debugging/Debugger.h"
#include "core/save_data/SaveDataInterface.h"
#include "core/save_data/SaveDataManager.h"
#include "core/ui/CoreUI.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"

#include <exception>
#include <memory>
#include <string>

namespace PXCore
{
// Owns the bootstrap's plain services for the app run. As an engine system it is destroyed when the
// engine shuts down, after every scene object (and after the facade, whose run scope joins later and
// so goes first), so nothing can reach a service that has gone.
struct Bootstrap::Services final : public Engine::EngineSystem
{
    PXCore::SaveData::SaveDataManager saveDataManager;
    PXCore::Stats::UseStatsManager useStatsManager;
    PXCore::UI::CoreUI coreUI;
    PXCore::Network::NetworkSettingsManager networkSettingsManager;
    PXCore::Notifications::LocalPushNotification localPushNotification;
    // The plain services of the steps above the core (the audio manager), dropped before the core's
    // and in reverse order of start-up.
    std::vector<std::shared_ptr<void>> keptServices;

    ~Services() override
    {
        while (!keptServices.empty())
            keptServices.pop_back();
    }
};

void Bootstrap::Awake()
{
    if (s_instance && !IsLive())
    {
        Engine::Object::Destroy(&GameObject());
        return;
    }
    s_instance = this;
    Engine::Object::DontDestroyOnLoad(&GameObject());
    try
    {
        StartUp();
    }
    catch (const std::exception& e)
    {
        // Start-up has no recovery path; a game without its services must not play on as if it had
        // started, nor save at quit what it half read.
        Engine::Application::Fail(std::string("start-up failed: ") + e.what());
    }
}

void Bootstrap::StartUp()
{
    Debugger::Init(SharedSystems::Names());
    Debugger::Log("start-up: core services", SharedSystems::CORE);

    auto services = std::make_unique<Services>();
    m_services = services.get();
    // Run-scoped: dropped at shutdown after every scene object, so no OnDestroy can outlive a service.
    Engine::Application::AddSystem(Engine::SystemSlot::RUN_SCOPE, std::move(services));

    CoreStep();

    m_localPushNotification->Initialise();

    Umbrella::InitialiseGDPRUmbrella();
    Umbrella::InitialiseAdsUmbrella();
    Umbrella::InitialiseCrossPromotionUmbrella();
    Umbrella::InitialiseRatingUmbrella();

    ServiceStartUpStep(ServiceStep::AUDIO, "audio");
    ServiceStartUpStep(ServiceStep::HAPTICS, "haptics");

    SwitchOnSceneObjects();
    Debugger::Log("start-up: done", SharedSystems::CORE);
}

void Bootstrap::CoreStep()
{
    // Save data, then the statistics kept in it.
    m_saveDataManager = &m_services->saveDataManager;
    m_saveDataManager->Initialise(m_saveDataInterface.Get());
    m_useStatsManager = &m_services->useStatsManager;
    m_useStatsManager->Initialise(m_saveDataManager);

    // App-event relay.
    Engine::GameObject& relayObject = Engine::GameObject::Create("AppDelegateLoudspeaker");
    Engine::Object::DontDestroyOnLoad(&relayObject);
    m_appDelegateLoudspeaker = &relayObject.AddComponent<AppDelegateLoudspeaker>();
    m_appDelegateLoudspeaker->SetReadyForMessages();
    m_appDelegateLoudspeaker->ReceivedMemoryWarning.Add({this, &Bootstrap::HandleMemoryWarning});
    m_listeningForMemoryWarnings = true;

    // Device settings.
    Engine::GameObject& deviceObject = CreatePersistentSibling("DeviceSettingsManager", GameObject());
    m_deviceSettingsManager = &deviceObject.AddComponent<PXCore::DeviceSettings::DeviceSettingsManager>();

    // Core UI.
    m_coreUI = &m_services->coreUI;
    m_coreUI->Initialise(m_coreUIInterface.Get());

    // Input, only when configured.
    if (const PXCore::Interface::CoreInputInterface* inputInterface = m_inputInterface.Get())
    {
        Engine::GameObject& inputObject = Engine::GameObject::Create("PXInputController");
        m_inputController = &inputObject.AddComponent<PXCore::Input::PXInputController>();
        m_inputController->Initialise(*inputInterface);
        Engine::Object::DontDestroyOnLoad(&inputObject);
    }

    // Network settings.
    m_networkSettingsManager = &m_services->networkSettingsManager;
    m_networkSettingsManager->Initialise(m_coreUIInterface.Get());

    // Local notifications.
    m_localPushNotification = &m_services->localPushNotification;

    Umbrella::InitialiseCoreUmbrella(m_saveDataManager, m_useStatsManager, m_deviceSettingsManager.Get(),
                                     m_localPushNotification, m_coreUI, m_networkSettingsManager,
                                     m_inputController);
}

void Bootstrap::ServiceStartUpStep(ServiceStep step, const char* serviceName)
{
    const ServiceStartUp startUp = RegisteredServiceStartUp(step);
    if (!startUp)
    {
        Debugger::Log(std::string("start-up: no ") + serviceName + " service in this build; skipped",
                      SharedSystems::CORE);
        return;
    }
    ServiceStartUpContext context(GameObject(), m_audioInterface.Get(), m_services->keptServices);
    startUp(context);
}

void Bootstrap::SwitchOnSceneObjects()
{
    for (size_t i = 0; i < m_sceneExecutionOrder.size(); ++i)
    {
        Engine::GameObject* object = m_sceneExecutionOrder[i].Get();
        if (!object)
        {
            Debugger::Warning(
                "Bootstrap: entry " + std::to_string(i) +
                    " of the scene execution order is empty; it and the objects after it stay off",
                SharedSystems::CORE);
            return;
        }
        object->SetActive(true);
    }
}

void Bootstrap::Start()
{
    if (IsLive())
        AskForStoragePermission();
}

void Bootstrap::AskForStoragePermission()
{
    using PXCore::DeviceSettings::DeviceSettingsManager;
    DeviceSettingsManager* device = m_deviceSettingsManager.Get();
    if (Engine::Prefs::GetInt(PERMISSIONS_ASKED, 0) != 0 || !device || device->HasStoragePermission())
        return;
    Engine::Prefs::SetInt(PERMISSIONS_ASKED, 1);
    if (!device->IsPermissionGranted(DeviceSettingsManager::WRITE_EXTERNAL_STORAGE))
        device->RequestPermission(DeviceSettingsManager::WRITE_EXTERNAL_STORAGE);
}

void Bootstrap::HandleMemoryWarning()
{
    // Assets are kept for the whole run and held through weak references, so the engine cannot tell
    // which of them nothing uses any more; there is nothing it may unload.
    Debugger::Log("memory warning: no asset can be unloaded safely", SharedSystems::OS_MESSAGES);
}

void Bootstrap::OnApplicationPause(bool paused)
{
    if (!IsLive())
        return;
    Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(paused);
    if (m_useStatsManager)
        m_useStatsManager->DoOnApplicationPause(paused);
    if (m_saveDataManager)
        m_saveDataManager->DoOnApplicationPause(paused);
    if (m_localPushNotification)
        m_localPushNotification->DoOnApplicationPause(paused);
    Events::CoreEvents::SendLowPriorityOnApplicationPauseEvent(paused);
    Debugger::FlushFileStream();
}

void Bootstrap::OnApplicationQuit()
{
    if (!IsLive())
        return;
    Events::CoreEvents::SendHighPriorityOnApplicationQuitEvent();
    if (m_saveDataManager)
        m_saveDataManager->DoOnApplicationQuit();
    Events::CoreEvents::SendLowPriorityOnApplicationQuitEvent();
    Debugger::FlushFileStream();
}

void Bootstrap::OnDestroy()
{
    if (m_listeningForMemoryWarnings)
        if (AppDelegateLoudspeaker* relay = m_appDelegateLoudspeaker.Get())
            relay->ReceivedMemoryWarning.Remove({this, &Bootstrap::HandleMemoryWarning});
    m_listeningForMemoryWarnings = false;
    if (IsLive())
        s_instance.Reset();
    BaseBehaviour::OnDestroy();
}
} // namespace PXCore
