#pragma once
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace PXCore::SaveData
{
class SaveDataManager;
}
namespace PXCore::Stats
{
class UseStatsManager;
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
namespace PXCore::Input
{
class PXInputController;
}

namespace PXCore
{
// The facade's access to the seven core services. The plain services are owned by the start-up
// behaviour and outlive this object's use in an app run, so they are held as plain pointers; the
// input controller is a scene behaviour and is held weakly.
class CoreAccess
{
public:
    // Fills each service that is still empty; one already set stays.
    void Initialise(PXCore::SaveData::SaveDataManager* saveDataManager,
                    PXCore::Stats::UseStatsManager* useStatsManager,
                    PXCore::DeviceSettings::DeviceSettingsManager* deviceSettingsManager,
                    PXCore::Notifications::LocalPushNotification* localPushNotification,
                    PXCore::UI::CoreUI* coreUI,
                    PXCore::Network::NetworkSettingsManager* networkSettingsManager,
                    Engine::Ref<PXCore::Input::PXInputController> inputController);

    // No internet reachability at all: neither carrier data nor a local network.
    bool IsAirplaneMode() const;
    // None without a device-settings service.
    std::optional<std::string> DeviceGetLanguageCode() const;
    std::optional<std::string> DeviceGetRegion() const;
    // Throws Engine::NullReferenceError without a notification service.
    void CreateLocalPushNotification(int64_t inMilisecons, const std::string& title,
                                     const std::string& messageBody, const std::string& cancelKey);
    // Play never waits for a connection: no pop-up is shown and the callback is not called.
    bool CheckForConnectionToPlay(const std::function<void()>& closedCallback) { return true; }

    // The input controller's filtered answer; false without an input controller.
    bool GetMouseButtonDown(int32_t fingerIndex) const;
    bool GetMouseButtonUp(int32_t fingerIndex) const;
    bool GetMouseButton(int32_t fingerIndex) const;

private:
    PXCore::SaveData::SaveDataManager* m_saveDataManager = nullptr;
    PXCore::Stats::UseStatsManager* m_useStatsManager = nullptr;
    PXCore::DeviceSettings::DeviceSettingsManager* m_deviceSettingsManager = nullptr;
    PXCore::Notifications::LocalPushNotification* m_localPushNotification = nullptr;
    PXCore::UI::CoreUI* m_coreUI = nullptr;
    Engine::Ref<PXCore::Input::PXInputController> m_inputController;
    PXCore::Network::NetworkSettingsManager* m_networkSettingsManager = nullptr;
};
} // namespace PXCore
