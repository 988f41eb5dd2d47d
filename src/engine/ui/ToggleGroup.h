#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Toggle;

// Keeps at most one of its toggles on (exactly one unless switching all off is allowed).
class ToggleGroup : public Behaviour
{
    ENGINE_TYPE(Engine::ToggleGroup, Engine::Behaviour)

public:
    bool AllowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { m_allowSwitchOff = allow; }
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // `toggle` came on: the others go off.
    void NotifyToggleOn(Toggle& toggle);
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();

private:
    bool m_allowSwitchOff = false; // designer-set
    std::vector<Ref<Toggle>> m_toggles;

public:
    ENGINE_FIELDS(m_allowSwitchOff)
};
} // namespace Engine
