#pragma once
#include "core/save_data/SaveDataLists.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
namespace Engine
{
class Canvas;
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

    // The play and session statistics; null before start-up made them.
    PXCore::Stats::UseStatsManager* GetUseStats() const { return m_useStatsManager; }

    // The input controller's filtered answer; false without an input controller.
    bool GetMouseButtonDown(int32_t fingerIndex) const;
    bool GetMouseButtonUp(int32_t fingerIndex) const;
    bool GetMouseButton(int32_t fingerIndex) const;

    // The save store, with the arguments in the facade's order: value before sub-key. `bucketKey` is
    // the registered key (not the bucket's key). Without a store, reads give the default (an empty
    // list) and writes do nothing.
    int32_t GetInt(std::string_view bucketKey, int32_t defaultValue = 0, std::string_view subKey = {}) const;
    void SetInt(std::string_view bucketKey, int32_t value, std::string_view subKey = {});
    int64_t GetLong(std::string_view bucketKey, int64_t defaultValue = 0, std::string_view subKey = {}) const;
    // Stored as its decimal text.
    void SetLong(std::string_view bucketKey, int64_t value, std::string_view subKey = {});
    bool GetBool(std::string_view bucketKey, bool defaultValue = false, std::string_view subKey = {}) const;
    void SetBool(std::string_view bucketKey, bool value, std::string_view subKey = {});
    float GetFloat(std::string_view bucketKey, float defaultValue = 0.0f, std::string_view subKey = {}) const;
    void SetFloat(std::string_view bucketKey, float value, std::string_view subKey = {});
    std::string GetString(std::string_view bucketKey, std::string_view defaultValue = {},
                          std::string_view subKey = {}) const;
    void SetString(std::string_view bucketKey, std::string_view value, std::string_view subKey = {});
    void DeleteKey(std::string_view bucketKey, std::string_view subKey = {});
    // Lists of the types core/save_data/SaveDataLists.h names.
    template <class T> std::vector<T> GetList(std::string_view bucketKey, std::string_view subKey = {}) const
    {
        return m_saveDataManager ? PXCore::SaveData::ReadSavedList<T>(*m_saveDataManager, bucketKey, subKey)
                                 : std::vector<T>{};
    }
    template <class T>
    void SetList(std::string_view bucketKey, const std::vector<T>& list, std::string_view subKey = {})
    {
        if (m_saveDataManager)
            PXCore::SaveData::WriteSavedList<T>(*m_saveDataManager, bucketKey, subKey, list);
    }
    // The changed buckets into the preference store, then the store to disk.
    void SaveBucketData();
    // Null before start-up made the store.
    PXCore::SaveData::SaveDataManager* GetSaveDataManager() const { return m_saveDataManager; }

    // The UI service (defined in core/ui/CoreAccessUI.cpp): null before start-up made it; the canvas
    // is none and the info pop-up is not shown without it.
    PXCore::UI::CoreUI* GetCoreUI() const { return m_coreUI; }
    Engine::Ref<Engine::Canvas> GetCanvas() const;
    void ShowPopUpInfo(std::function<void()> closedCallback = {},
                       std::optional<std::string> overrideBodyText = std::nullopt);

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
