/*
 * Runs an on/off switch and the group that makes its members exclude each other. A click or a
 * setter ends in Toggle::Set, which asks an active group whether switching off is allowed, stores
 * the value, lets the group switch the others off, then fades the graphic and tells the listeners.
 * The group does its part by calling SetIsOn(false) on the other toggles, so Set runs again for
 * them before the first call has finished. A toggle is in its group's list only while enabled:
 * OnEnable and SetGroup add it, OnDisable and SetGroup take it out.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

namespace Engine
{
void Toggle::SetIsOn(bool on)
{
    Set(on, true);
}
// Only this toggle stays silent: others that the group switches off in response go through SetIsOn
// and do tell their listeners.
void Toggle::SetIsOnWithoutNotify(bool on)
{
    Set(on, false);
}

void Toggle::SetGraphic(Graphic* graphic)
{
    m_graphic = Ref<Graphic>(graphic);
    PlayEffect(true);
}

void Toggle::SetGroup(ToggleGroup* group)
{
    if (ToggleGroup* old = m_group.Get())
        old->UnregisterToggle(*this);
    m_group = Ref<ToggleGroup>(group);
    // An inactive toggle only remembers the group; OnEnable registers it later.
    if (group && IsActiveAndEnabled())
    {
        group->RegisterToggle(*this);
        if (m_isOn)
            group->NotifyToggleOn(*this);
    }
}

void Toggle::Set(bool on, bool notify)
{
    if (on == m_isOn)
        return;
    ToggleGroup* group = m_group.Get();
    const bool grouped = group && group->IsActiveAndEnabled() && IsActiveAndEnabled();
    // A group that must keep one on refuses to switch off the one that is on.
    if (!on && grouped && !group->AllowSwitchOff())
        return;
    // Stored before the group is told, so listeners of the toggles going off already see this one
    // on. Their events therefore come before this toggle's own.
    m_isOn = on;
    if (on && grouped)
        group->NotifyToggleOn(*this);
    PlayEffect(m_toggleTransition == ToggleTransition::None);
    if (notify)
    {
        m_valueChanged.Send(on);
        m_onValueChanged.Invoke();
    }
}

void Toggle::PlayEffect(bool instant)
{
    if (Graphic* graphic = m_graphic.Get())
        graphic->CrossFadeAlpha(m_isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData&)
{
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!m_isOn);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    if (ToggleGroup* group = m_group.Get())
    {
        group->RegisterToggle(*this);
        if (m_isOn)
            group->NotifyToggleOn(*this);
    }
    PlayEffect(true);
}

void Toggle::OnDisable()
{
    if (ToggleGroup* group = m_group.Get())
        group->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void ToggleGroup::RegisterToggle(Toggle& toggle)
{
    for (const Ref<Toggle>& t : m_toggles)
        if (t.Get() == &toggle)
            return;
    m_toggles.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle)
{
    // References whose toggle is gone are dropped in the same sweep.
    std::erase_if(m_toggles, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle)
{
    // Iterates a copy, because SetIsOn runs listeners that may enable, disable or regroup toggles
    // and so change m_toggles.
    const auto toggles = m_toggles;
    for (const Ref<Toggle>& ref : toggles)
        if (Toggle* t = ref.Get(); t && t != &toggle && t->IsOn())
        {
            // Switching the others off goes around the keep-one rule: one is on.
            const bool allow = m_allowSwitchOff;
            m_allowSwitchOff = true;
            t->SetIsOn(false);
            m_allowSwitchOff = allow;
        }
}

bool ToggleGroup::AnyTogglesOn() const
{
    return std::any_of(m_toggles.begin(), m_toggles.end(),
                       [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

void ToggleGroup::SetAllTogglesOff()
{
    const bool allow = m_allowSwitchOff;
    // Without this, Set would refuse to switch off the last one in a group that must keep one on.
    m_allowSwitchOff = true;
    const auto toggles = m_toggles;
    for (const Ref<Toggle>& ref : toggles)
        if (Toggle* t = ref.Get())
            t->SetIsOn(false);
    m_allowSwitchOff = allow;
}
} // namespace Engine
