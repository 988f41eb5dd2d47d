#pragma once
#include "engine/core/PersistentEvent.h"
#include "engine/ui/Selectable.h"

namespace Engine
{
// A selectable that calls its on-click event when pressed and released on it (not after a drag),
// while it is active and interactable. Asset files wire the calls in "m_onClick"; code adds listeners.
class Button : public Selectable, public IPointerClickHandler
{
    ENGINE_TYPE(Engine::Button, Engine::Selectable)

public:
    PersistentEvent& OnClick() { return m_onClick; }
    const PersistentEvent& OnClick() const { return m_onClick; }
    // Acts as a click now (the same checks as a tap).
    void Press();

    void OnPointerClick(PointerEventData& data) override;

private:
    PersistentEvent m_onClick; // designer-set

public:
    ENGINE_FIELDS(m_onClick)
};
} // namespace Engine
