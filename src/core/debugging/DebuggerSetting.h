#pragma once
#include "core/debugging/SharedSystems.h"
#include "engine/core/Type.h"

#include <string>

// One channel's start-up switch, as the settings object and the save store keep it.
class DebuggerSetting
{
    ENGINE_RECORD(DebuggerSetting)

public:
    DebuggerSetting() = default;
    DebuggerSetting(SharedSystems::Systems debugSystem, bool isEnabled)
        : m_debugSystem(debugSystem), m_isEnabled(isEnabled)
    {
    }

    SharedSystems::Systems DebugSystem() const { return m_debugSystem; }
    void SetDebugSystem(SharedSystems::Systems system) { m_debugSystem = system; }
    bool IsEnabled() const { return m_isEnabled; }
    void SetIsEnabled(bool enabled) { m_isEnabled = enabled; }
    // The enumeration name of the channel, worked out on each read.
    std::string SystemName() const { return SharedSystems::Name(m_debugSystem); }
    DebuggerSetting Clone() const { return *this; }

    bool operator==(const DebuggerSetting&) const = default;

private:
    SharedSystems::Systems m_debugSystem = SharedSystems::SERVER;
    bool m_isEnabled = false;
    ENGINE_FIELDS(m_debugSystem, m_isEnabled)
};
