/*
 * Listens to the shared TouchArea::Input event for presses and, between them, polls the drag once
 * per frame. HandleInput starts and stops m_drag and tells the controllable, while Update passes
 * on the offset scaled by m_factor. Both stop early when no controllable is registered.
 */
#include "gameplay/kit/OffsetControl.h"

#include "engine/core/Component.h"
#include "gameplay/kit/IOffsetControllable.h"

#include <optional>
#include <stdexcept>

namespace PXGameplay
{
void OffsetControl::RegisterControllable(IOffsetControllable& controllable)
{
    auto* component = dynamic_cast<Engine::Component*>(&controllable);
    if (!component)
        throw std::invalid_argument("OffsetControl.RegisterControllable: the controllable is not a "
                                    "component; nothing is steered");
    m_controllable = component;
}

void OffsetControl::DeregisterControllble()
{
    m_controllable = nullptr;
}

void OffsetControl::ResetOffset()
{
    // Outside a press there is no drag to re-anchor, so the call changes nothing.
    if (m_drag.MouseDown())
        m_drag.PlaceAnchorBehindPointer(Engine::Vec2(0.0f));
}

void OffsetControl::Awake()
{
    TouchArea::Input.Add({this, &OffsetControl::HandleInput});
}

void OffsetControl::OnDestroy()
{
    TouchArea::Input.Remove({this, &OffsetControl::HandleInput});
}

IOffsetControllable* OffsetControl::Controllable() const
{
    return dynamic_cast<IOffsetControllable*>(m_controllable.Get());
}

void OffsetControl::HandleInput(TouchArea::PressType press)
{
    // A press that arrives with nothing registered is dropped before it reaches m_drag, so an
    // object registered during that press gets no ControlStart until the next DOWN.
    IOffsetControllable* controllable = Controllable();
    if (!controllable)
        return;
    if (press == TouchArea::PressType::DOWN)
    {
        m_drag.Press();
        controllable->ControlStart();
    }
    else
    {
        m_drag.Release();
        controllable->ControlStop();
    }
}

void OffsetControl::Update()
{
    IOffsetControllable* controllable = Controllable();
    if (!controllable)
        return;
    // An empty result means there is nothing to report this frame, so ControlChanged is skipped
    // rather than called with zero.
    if (const std::optional<Engine::Vec2> offset = m_drag.Offset(m_deadZone))
        controllable->ControlChanged(*offset * m_factor);
}
} // namespace PXGameplay
