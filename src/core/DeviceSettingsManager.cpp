#include "core/DeviceSettingsManager.h"

#include "engine/core/Application.h"
#include "engine/platform/Platform.h"

namespace PXCore::DeviceSettings
{
std::string DeviceSettingsManager::GetLanguageCode() const
{
    return Engine::Application::GetPlatform().LanguageCode();
}

std::string DeviceSettingsManager::GetRegion() const
{
    return Engine::Application::GetPlatform().Region();
}
} // namespace PXCore::DeviceSettings
