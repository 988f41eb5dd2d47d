#pragma once
#include "debug_menu/PellixDebugPage.h"

namespace PXDebug
{
// Read-only facts about the device, the processor, memory and the screen.
class DeviceInfoDebugPage : public PellixDebugPage
{
    ENGINE_TYPE(PXDebug::DeviceInfoDebugPage, PXDebug::PellixDebugPage)

public:
    static constexpr const char* STRING_FORMAT = "{0}: {1}";

    void AddTextStringsToList() override;
    void AddTitle(const std::string& title);
    void AddString(const std::string& title, const std::string& obj);
};

// An example of a game's own page: one line of text. Nothing adds it to the menu.
class VessaDebugPage : public PellixDebugPage
{
    ENGINE_TYPE(PXDebug::VessaDebugPage, PXDebug::PellixDebugPage)

public:
    void AddTextStringsToList() override;
};
} // namespace PXDebug
