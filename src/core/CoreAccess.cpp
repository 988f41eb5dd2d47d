/*
 * Forwards the facade's calls to the core services and settles what a caller gets while a service
 * is absent. Start-up hands the services over through Initialise; until then the pointers are
 * null, so the methods that use a service test it at each call instead of assuming it is there.
 * Most absences are silent, with a fallback answer or a dropped write, but scheduling a
 * notification throws. Nothing is cached here beyond the references themselves, so answers follow
 * the current state of the service or the platform.
 */
#include "core/CoreAccess.h"

#include "core/DeviceSettingsManager.h"
#include "core/LocalPushNotification.h"
#include "core/PXInputController.h"
#include "core/save_data/SaveDataManager.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/platform/Platform.h"

#include <string>

namespace PXCore
{
namespace
{
// A null value leaves the field empty, so a later Initialise can still supply that service. Both
// arguments must have the same pointer type, or T can't be deduced.
template <class T> void FillIfEmpty(T*& field, T* value)
{
    if (field == nullptr)
        field = value;
}
} // namespace

void CoreAccess::Initialise(PXCore::SaveData::SaveDataManager* saveDataManager,
                            PXCore::Stats::UseStatsManager* useStatsManager,
                            PXCore::DeviceSettings::DeviceSettingsManager* deviceSettingsManager,
                            PXCore::Notifications::LocalPushNotification* localPushNotification,
                            PXCore::UI::CoreUI* coreUI,
                            PXCore::Network::NetworkSettingsManager* networkSettingsManager,
                            Engine::Ref<PXCore::Input::PXInputController> inputController)
{
    FillIfEmpty(m_saveDataManager, saveDataManager);
    FillIfEmpty(m_useStatsManager, useStatsManager);
    FillIfEmpty(m_deviceSettingsManager, deviceSettingsManager);
    FillIfEmpty(m_localPushNotification, localPushNotification);
    FillIfEmpty(m_coreUI, coreUI);
    // The controller comes in a Ref, not a plain pointer, so the helper can't take it and the same
    // rule is written out. Start-up passes an empty one when no input is configured.
    if (!m_inputController)
        m_inputController = inputController;
    FillIfEmpty(m_networkSettingsManager, networkSettingsManager);
}

// Asks the platform at each call and needs no service, so it also works before Initialise. A
// device that has merely lost its connection gives true as well.
bool CoreAccess::IsAirplaneMode() const
{
    return Engine::Application::GetPlatform().InternetReachability() ==
           Engine::NetworkReachability::NotReachable;
}

std::optional<std::string> CoreAccess::DeviceGetLanguageCode() const
{
    // No value means that there is no service to ask, which callers can tell apart from an empty
    // code.
    if (!m_deviceSettingsManager)
        return std::nullopt;
    return m_deviceSettingsManager->GetLanguageCode();
}

std::optional<std::string> CoreAccess::DeviceGetRegion() const
{
    if (!m_deviceSettingsManager)
        return std::nullopt;
    return m_deviceSettingsManager->GetRegion();
}

void CoreAccess::CreateLocalPushNotification(int64_t inMilisecons, const std::string& title,
                                             const std::string& messageBody, const std::string& cancelKey)
{
    // The check comes before anything is passed on, and the message carries the cancel key to show
    // which notification was lost.
    if (!m_localPushNotification)
        throw Engine::NullReferenceError("CoreAccess.CreateLocalPushNotification: there is no notification "
                                         "service; \"" +
                                         cancelKey + "\" is not scheduled");
    m_localPushNotification->CreateLocalPushNotification(inMilisecons, title, messageBody, cancelKey);
}

bool CoreAccess::GetMouseButtonDown(int32_t fingerIndex) const
{
    // The weak reference is resolved once per call, and the null test must come first: there may
    // be no controller, or its object may have gone.
    const PXCore::Input::PXInputController* input = m_inputController.Get();
    return input && input->GetMouseButtonDown(fingerIndex);
}

bool CoreAccess::GetMouseButtonUp(int32_t fingerIndex) const
{
    const PXCore::Input::PXInputController* input = m_inputController.Get();
    return input && input->GetMouseButtonUp(fingerIndex);
}

bool CoreAccess::GetMouseButton(int32_t fingerIndex) const
{
    const PXCore::Input::PXInputController* input = m_inputController.Get();
    return input && input->GetMouseButton(fingerIndex);
}

// ---- save store ----

int32_t CoreAccess::GetInt(std::string_view bucketKey, int32_t defaultValue, std::string_view subKey) const
{
    // The store takes the sub-key before the value, the reverse of this class: GetInt("a", 5, "b")
    // becomes GetInt("a", "b", 5) there.
    return m_saveDataManager ? m_saveDataManager->GetInt(bucketKey, subKey, defaultValue) : defaultValue;
}

void CoreAccess::SetInt(std::string_view bucketKey, int32_t value, std::string_view subKey)
{
    if (m_saveDataManager)
        m_saveDataManager->SetInt(bucketKey, subKey, value);
}

int64_t CoreAccess::GetLong(std::string_view bucketKey, int64_t defaultValue, std::string_view subKey) const
{
    return m_saveDataManager ? m_saveDataManager->GetLong(bucketKey, subKey, defaultValue) : defaultValue;
}

void CoreAccess::SetLong(std::string_view bucketKey, int64_t value, std::string_view subKey)
{
    // Text keeps every digit of a value beyond int32_t: 3000000000, above the maximum of
    // 2147483647, goes in as "3000000000".
    if (m_saveDataManager)
        m_saveDataManager->SetValue(bucketKey, subKey, PXCore::SaveData::SaveValue(std::to_string(value)));
}

bool CoreAccess::GetBool(std::string_view bucketKey, bool defaultValue, std::string_view subKey) const
{
    return m_saveDataManager ? m_saveDataManager->GetBool(bucketKey, subKey, defaultValue) : defaultValue;
}

void CoreAccess::SetBool(std::string_view bucketKey, bool value, std::string_view subKey)
{
    if (m_saveDataManager)
        m_saveDataManager->SetBool(bucketKey, subKey, value);
}

float CoreAccess::GetFloat(std::string_view bucketKey, float defaultValue, std::string_view subKey) const
{
    return m_saveDataManager ? m_saveDataManager->GetFloat(bucketKey, subKey, defaultValue) : defaultValue;
}

void CoreAccess::SetFloat(std::string_view bucketKey, float value, std::string_view subKey)
{
    if (m_saveDataManager)
        m_saveDataManager->SetFloat(bucketKey, subKey, value);
}

std::string CoreAccess::GetString(std::string_view bucketKey, std::string_view defaultValue,
                                  std::string_view subKey) const
{
    // Sub-key and default have the same type here, so swapping them would still compile. The
    // default is copied into an owned string, which stays valid after the caller's buffer goes.
    return m_saveDataManager ? m_saveDataManager->GetString(bucketKey, subKey, defaultValue)
                             : std::string(defaultValue);
}

void CoreAccess::SetString(std::string_view bucketKey, std::string_view value, std::string_view subKey)
{
    if (m_saveDataManager)
        m_saveDataManager->SetString(bucketKey, subKey, value);
}

void CoreAccess::DeleteKey(std::string_view bucketKey, std::string_view subKey)
{
    if (m_saveDataManager)
        m_saveDataManager->DeleteKey(bucketKey, subKey);
}

void CoreAccess::SaveBucketData()
{
    // The setters above don't call Save themselves, so a caller that needs its changes on disk at
    // once must call this after them.
    if (m_saveDataManager)
        m_saveDataManager->Save();
}
} // namespace PXCore
