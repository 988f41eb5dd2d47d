#pragma once
#include "debug_menu/PellixDebugPage.h"

#include "core/debugging/DebuggerSetting.h"

#include <vector>

namespace PXDebug
{
// One toggle per log channel, switched live and kept in the save store under "debugger_settings";
// "Reset Settings" goes back to the designer's settings object.
class DebuggerSettingsDebugPage : public PellixDebugPage
{
    ENGINE_TYPE(PXDebug::DebuggerSettingsDebugPage, PXDebug::PellixDebugPage)

public:
    static constexpr const char* DEBUGGER_SETTINGS_RESOURCES_PATH = "DebuggerSettings/DebuggerSettings";

    void Config(const std::string& title) override;
    void AddFunctionButtonsToList() override;
    void AddFunctionTogglesToList() override;
    void AddTextStringsToList() override {}

    static std::vector<DebuggerSetting> GetSettingsCopy(const std::vector<DebuggerSetting>& settings);
    void EnableAllSystems() { SetAllEnabled(true); }
    void DisableAllSystems() { SetAllEnabled(false); }
    void SetAllEnabled(bool value);
    void ResetSettings();
    void SystemSwitched(const std::string& systemName, bool isOn, bool saveToDisk);

    const std::vector<DebuggerSetting>& WorkingSettings() const { return m_debuggerSettings; }

private:
    void SaveSettings() const;

    std::vector<DebuggerSetting> m_debuggerSettings;
    std::vector<DebuggerSetting> m_defaultSettings;
};
} // namespace PXDebug
