/*
 * Turns device, processor, memory and screen facts into lines of text for a debug page. The values
 * are read when AddTextStringsToList runs, so the lines are a snapshot of that moment. AddTitle
 * and AddString append to the same list, and the order of the calls is the order of the entries.
 */
#include "debug_menu/DeviceInfoDebugPage.h"

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Screen.h"

namespace PXDebug
{
void DeviceInfoDebugPage::AddTextStringsToList()
{
    const Engine::Platform& platform = Engine::Application::GetPlatform();
    const Engine::DeviceInfo device = platform.Device();
    AddTitle("Device");
    AddString("Device Name", device.name);
    AddString("Device Model", device.model);
    AddString("Device Type", device.deviceType);
    AddString("OS", device.operatingSystem);
    AddTitle("Processor");
    AddString("Processor Type", device.processorType);
    AddString("Processor Frequency", std::to_string(device.processorFrequencyMHz));
    AddString("Processor Count", std::to_string(device.processorCount));
    AddTitle("Graphics");
    AddString("Graphics Mem", std::to_string(device.graphicsMemoryMB));
    AddString("System Mem", std::to_string(device.systemMemoryMB));
    AddString("Supports Haptics", platform.SupportsVibration() ? "True" : "False");
    AddTitle("Screen");
    const int32_t width = Engine::Screen::Width(), height = Engine::Screen::Height();
    AddString("Screen Width", std::to_string(width));
    AddString("Screen Height", std::to_string(height));
    AddString("Screen DPI", Engine::Format::String("{0}", Engine::Screen::Dpi()));
    // The casts keep the fraction: 1920 by 1080 gives about 1.78, where integer division would
    // give 1. A height of zero gives 0 instead of dividing by it.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
    AddString("Aspect Ratio", Engine::Format::String("{0}", aspect));
}

// Appends two entries, an empty one as a gap and then the heading, so the first heading also has a
// gap above it.
void DeviceInfoDebugPage::AddTitle(const std::string& title)
{
    m_debugText.emplace_back("", Engine::Color::Black(), 20, Engine::TextAnchor::MiddleCenter);
    m_debugText.emplace_back(title, Engine::Color::Black(), 24, Engine::TextAnchor::MiddleCenter);
}

// STRING_FORMAT joins the two parts, so "Processor Count" and "8" become "Processor Count: 8".
// Numbers must be turned into text by the caller.
void DeviceInfoDebugPage::AddString(const std::string& title, const std::string& obj)
{
    m_debugText.emplace_back(Engine::Format::String(STRING_FORMAT, title, obj), Engine::Color::Black(), 14,
                             Engine::TextAnchor::MiddleCenter);
}

void VessaDebugPage::AddTextStringsToList()
{
    m_debugText.emplace_back("Vessa debug: Example text", Engine::Color::Black(), 14,
                             Engine::TextAnchor::MiddleCenter);
}
} // namespace PXDebug
