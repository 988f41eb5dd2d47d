#pragma once
#include <string>

namespace PXCore::DeviceSettings
{
// The device's language and region, as the platform reports them.
class DeviceSettingsManager
{
public:
    std::string GetLanguageCode() const;
    std::string GetRegion() const;
};
} // namespace PXCore::DeviceSettings
