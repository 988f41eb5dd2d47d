#pragma once
#include "engine/core/Behaviour.h"

#include <set>
#include <string>
#include <vector>

namespace PXCore::DeviceSettings
{
// The device facts the framework asks about: language, region, OS version and runtime permissions.
// A desktop grants every permission; a phone build (or a test) says which it lacks.
class DeviceSettingsManager : public Engine::Behaviour
{
    ENGINE_TYPE(PXCore::DeviceSettings::DeviceSettingsManager, Engine::Behaviour)

public:
    static constexpr const char* WRITE_EXTERNAL_STORAGE = "android.permission.WRITE_EXTERNAL_STORAGE";

    // The game ships one language.
    std::string GetLanguageCode() const { return "en"; }
    std::string GetRegion() const;
    std::string GetOSVersion() const;

    bool HasStoragePermission() const { return IsPermissionGranted(WRITE_EXTERNAL_STORAGE); }
    bool IsPermissionGranted(const std::string& permission) const { return m_denied.count(permission) == 0; }
    // Asks the player for the permission. Nothing on these platforms answers, so it stays as it was;
    // the request is remembered.
    void RequestPermission(const std::string& permission) { m_requested.push_back(permission); }
    const std::vector<std::string>& RequestedPermissions() const { return m_requested; }
    // What a phone without the permission reports.
    void SetPermissionGranted(const std::string& permission, bool granted);

private:
    std::set<std::string> m_denied;
    std::vector<std::string> m_requested;
};
} // namespace PXCore::DeviceSettings
