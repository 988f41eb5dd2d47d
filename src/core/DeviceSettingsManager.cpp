/*
 * Reads region and OS version from the engine's platform object on each call, and keeps
 * permissions as a set of refusals.
 */
#include "core/DeviceSettingsManager.h"

#include "engine/core/Application.h"
#include "engine/platform/Platform.h"

namespace PXCore::DeviceSettings
{
std::string DeviceSettingsManager::GetRegion() const
{
    return Engine::Application::GetPlatform().Region();
}

std::string DeviceSettingsManager::GetOSVersion() const
{
    return Engine::Application::GetPlatform().Device().operatingSystem;
}

void DeviceSettingsManager::SetPermissionGranted(const std::string& permission, bool granted)
{
    // Just the refusals are stored, so a permission never mentioned here counts as granted.
    if (granted)
        m_denied.erase(permission);
    else
        m_denied.insert(permission);
}
} // namespace PXCore::DeviceSettings
