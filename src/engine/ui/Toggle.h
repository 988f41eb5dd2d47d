#pragma once
#include "engine/core/Event.h"
#include "engine/core/PersistentEvent.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine
{
// An on/off switch: a click flips it, its graphic (a check mark) shows when on, and it tells its
// listeners the new value. In a group, switching one on switches the others off.
class Toggle : public Selectable, public IPointerClickHandler
{
    ENGINE_TYPE(Engine::Toggle, Engine::Selectable)

public:
    enum class ToggleTransition
    {
        None,
        Fade
    };

    bool IsOn() const { return m_isOn; }
    // Sends the change to the listeners (code listeners get the value; the designer calls run too).
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* GetGraphic() const { return m_graphic.Get(); }
    void SetGraphic(Graphic* graphic);
    ToggleGroup* Group() const { return m_group.Get(); }
    void SetGroup(ToggleGroup* group);
    ToggleTransition GetToggleTransition() const { return m_toggleTransition; }
    void SetToggleTransition(ToggleTransition transition) { m_toggleTransition = transition; }

    Event<bool>& OnValueChanged() { return m_valueChanged; }
    PersistentEvent& OnValueChangedCalls() { return m_onValueChanged; }

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool on, bool notify);
    void PlayEffect(bool instant);

    bool m_isOn = true;                                           // designer-set
    ToggleTransition m_toggleTransition = ToggleTransition::Fade; // designer-set
    Ref<Graphic> m_graphic;                                       // designer-set
    Ref<ToggleGroup> m_group;                                     // designer-set
    PersistentEvent m_onValueChanged;                             // designer-set
    Event<bool> m_valueChanged;

public:
    ENGINE_FIELDS(m_isOn, m_toggleTransition, m_graphic, m_group, m_onValueChanged)
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::Toggle::ToggleTransition, "None", "Fade")
