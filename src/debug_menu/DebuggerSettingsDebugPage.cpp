/*
 * Lets log channels be switched from toggles and keeps the choice in the save store. Config picks
 * the working list, saved or default, and applies it to the logger before any toggle is touched.
 * Each toggle reports to SystemSwitched, which updates the matching entry and its live channel,
 * while the bulk buttons go through the toggles and then save. The default list is written only in
 * Config, so ResetSettings can return to it.
 */
#include "debug_menu/DebuggerSettingsDebugPage.h"

#include "debug_menu/PellixDebugElements.h"

#include "core/CoreAccess.h"
#include "core/Umbrella.h"
#include "core/debugging/Debugger.h"
#include "core/debugging/DebuggerSettingsScriptable.h"
#include "core/save_data/BucketDebug.h"
#include "core/save_data/SaveDataListCodec.h"
#include "core/save_data/SaveDataManager.h"
#include "engine/assets/Resources.h"

namespace PXDebug
{
namespace
{
// Looked up anew on each call and not cached. Null when there is no core or the core has no save
// manager; callers then skip loading or saving, and the page works on the list in memory.
PXCore::SaveData::SaveDataManager* SaveStore()
{
    PXCore::CoreAccess* core = PXCore::Umbrella::Core();
    return core ? core->GetSaveDataManager() : nullptr;
}

void ApplyToChannel(const DebuggerSetting& setting)
{
    // A channel outside the table (no Init yet, or a game without the count marker) is not switched.
    if (setting.DebugSystem() >= 0 &&
        static_cast<size_t>(setting.DebugSystem()) < Debugger::GetSystems().size())
        Debugger::SetLoggingEnabled(setting.IsEnabled(), setting.DebugSystem());
}
} // namespace

void DebuggerSettingsDebugPage::Config(const std::string& title)
{
    // Without the asset, a default-constructed settings object supplies the defaults.
    const Engine::Ref<DebuggerSettingsScriptable> asset =
        Engine::Resources::Load<DebuggerSettingsScriptable>(DEBUGGER_SETTINGS_RESOURCES_PATH);
    m_defaultSettings = asset ? asset->DebuggerSettings() : DebuggerSettingsScriptable().DebuggerSettings();
    if (PXCore::SaveData::SaveDataManager* store = SaveStore())
        m_debuggerSettings = PXCore::SaveData::ReadSavedList<DebuggerSetting>(
            *store, PXCore::SaveData::BucketDebug::DEBUGGER_SETTINGS, {});
    // A saved list with entries is used whole and is not merged with the defaults; they step in
    // only when nothing was read. The list must be filled before AddFunctionTogglesToList runs,
    // since that makes one toggle per entry.
    if (m_debuggerSettings.empty())
        m_debuggerSettings = GetSettingsCopy(m_defaultSettings);
    PellixDebugPage::Config(title);
    for (const DebuggerSetting& setting : m_debuggerSettings)
        ApplyToChannel(setting);
}

void DebuggerSettingsDebugPage::AddFunctionButtonsToList()
{
    const Engine::Color white = Engine::Color::White(), black = Engine::Color::Black();
    m_debugButtons.emplace_back(
        "Enable All", [this] { EnableAllSystems(); }, white, black);
    m_debugButtons.emplace_back(
        "Disable All", [this] { DisableAllSystems(); }, white, black);
    m_debugButtons.emplace_back(
        "Reset Settings", [this] { ResetSettings(); }, white, black);
}

void DebuggerSettingsDebugPage::AddFunctionTogglesToList()
{
    for (const DebuggerSetting& setting : m_debuggerSettings)
        m_debugToggles.emplace_back(
            setting.SystemName(),
            [this](const std::string& name, bool isOn, bool saveToDisk)
            { SystemSwitched(name, isOn, saveToDisk); },
            Engine::Color::Green(), Engine::Color::Red(), Engine::Color::Black(), setting.IsEnabled());
}

std::vector<DebuggerSetting>
DebuggerSettingsDebugPage::GetSettingsCopy(const std::vector<DebuggerSetting>& settings)
{
    std::vector<DebuggerSetting> copy;
    copy.reserve(settings.size());
    for (const DebuggerSetting& setting : settings)
        copy.push_back(setting.Clone());
    return copy;
}

void DebuggerSettingsDebugPage::SetAllEnabled(bool value)
{
    // Only the toggles are set here; the entries change in SystemSwitched, the handler the toggles
    // were given. SaveSettings follows the loop so that it writes the finished list once.
    for (const Engine::Ref<PellixDebugToggle>& toggle : m_toggleInstances)
        if (toggle)
            toggle->SetToggle(value, false);
    SaveSettings();
}

void DebuggerSettingsDebugPage::ResetSettings()
{
    // The list is replaced first because the loop reads the new states from it. A null toggle is
    // skipped but still takes its position, so the later pairs stay aligned.
    m_debuggerSettings = GetSettingsCopy(m_defaultSettings);
    // Toggles and entries pair by position; a list longer than the toggles leaves the rest as they are.
    for (size_t i = 0; i < m_toggleInstances.size() && i < m_debuggerSettings.size(); ++i)
        if (m_toggleInstances[i])
            m_toggleInstances[i]->SetToggle(m_debuggerSettings[i].IsEnabled(), false);
    SaveSettings();
}

void DebuggerSettingsDebugPage::SystemSwitched(const std::string& systemName, bool isOn, bool saveToDisk)
{
    // The first entry with this name is changed and the search stops, so names need to be unique.
    // An unknown name changes no entry or channel.
    for (DebuggerSetting& setting : m_debuggerSettings)
    {
        if (setting.SystemName() != systemName)
            continue;
        setting.SetIsEnabled(isOn);
        ApplyToChannel(setting);
        break;
    }
    if (saveToDisk)
        SaveSettings();
}

void DebuggerSettingsDebugPage::SaveSettings() const
{
    if (PXCore::SaveData::SaveDataManager* store = SaveStore())
        PXCore::SaveData::WriteSavedList<DebuggerSetting>(
            *store, PXCore::SaveData::BucketDebug::DEBUGGER_SETTINGS, {}, m_debuggerSettings);
}
} // namespace PXDebug
