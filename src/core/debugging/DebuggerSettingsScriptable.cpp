/*
 * Fills the list of channel switches, either from the enumeration in name order or from a ready
 * list, and can set them all at once.
 */
#include "core/debugging/DebuggerSettingsScriptable.h"

#include <algorithm>

DebuggerSettingsScriptable::DebuggerSettingsScriptable()
{
    for (int32_t value = 0; value <= SharedSystems::MAX_SYSTEMS; ++value)
        m_debuggerSettings.emplace_back(static_cast<SharedSystems::Systems>(value), DEFAULT_SETTINGS);
    // Ordinal comparison: plain byte order of the names.
    std::sort(m_debuggerSettings.begin(), m_debuggerSettings.end(),
              [](const DebuggerSetting& a, const DebuggerSetting& b)
              { return a.SystemName() < b.SystemName(); });
}

// Keeps the list exactly as given: it is not sorted, and repeated or missing channels stay so.
DebuggerSettingsScriptable::DebuggerSettingsScriptable(std::vector<DebuggerSetting> settings)
    : m_debuggerSettings(std::move(settings))
{
}

void DebuggerSettingsScriptable::SetAllEnabled(bool value)
{
    for (DebuggerSetting& setting : m_debuggerSettings)
        setting.SetIsEnabled(value);
}
