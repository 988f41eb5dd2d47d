#pragma once
#include "core/debugging/DebuggerSetting.h"
#include "engine/assets/DataAsset.h"

#include <vector>

// The designer's start-up switches of the log channels, loaded from "DebuggerSettings/DebuggerSettings".
// A fresh one lists every value of SharedSystems::Systems (the count marker too), all off, sorted by
// name.
class DebuggerSettingsScriptable : public Engine::DataAsset
{
    ENGINE_TYPE(DebuggerSettingsScriptable, Engine::DataAsset)

public:
    static constexpr bool DEFAULT_SETTINGS = false;

    DebuggerSettingsScriptable();
    explicit DebuggerSettingsScriptable(std::vector<DebuggerSetting> settings);

    const std::vector<DebuggerSetting>& DebuggerSettings() const { return m_debuggerSettings; }
    void SetAllEnabled(bool value);

private:
    std::vector<DebuggerSetting> m_debuggerSettings; // designer-set
    ENGINE_FIELDS(m_debuggerSettings)
};
