/*
 * Connects the shared TouchArea press notice to one controllable object. HandleInput starts and
 * ends a drag in m_drag, and Step, run from either Update or FixedUpdate, reads the drag's offset,
 * limits its length and passes it on scaled. The visuals follow the drag's anchor. With no live
 * controllable, presses and steps are ignored.
 */
#include "gameplay/kit/VirtualJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/kit/IJoyControllable.h"
#include "gameplay/motion/CanvasPositioningExtensions.h"

#include <glm/geometric.hpp>

#include <optional>
#include <stdexcept>

namespace PXGameplay
{
void VirtualJoystick::RegisterControllable(IJoyControllable& controllable, bool useFixedUpdate)
{
    // Checked before any field changes, so a rejected object leaves the previous registration and
    // update mode in force.
    auto* component = dynamic_cast<Engine::Component*>(&controllable);
    if (!component)
        throw std::invalid_argument("VirtualJoystick.RegisterControllable: the controllable is not a "
                                    "component; nothing is steered");
    m_controllable = component;
    m_useFixedUpdate = useFixedUpdate;
}

void VirtualJoystick::DeregisterControllble()
{
    m_controllable = nullptr;
}

void VirtualJoystick::RegisterUIVisuals(Engine::RectTransform& uiVIsual)
{
    m_uiVisuals = &uiVIsual;
}

void VirtualJoystick::SetCanvas(Engine::Canvas* canvas)
{
    m_canvas = canvas;
}

void VirtualJoystick::OnEnable()
{
    // The event is static and shared by all touch areas, so OnDisable has to remove this same
    // object and method pair, or the event would keep calling a disabled joystick.
    TouchArea::Input.Add({this, &VirtualJoystick::HandleInput});
}

void VirtualJoystick::Start()
{
    // The object's own controllable wins over one registered before the first frame, even when the
    // object has none.
    m_controllable = dynamic_cast<Engine::Component*>(GetComponent<IJoyControllable>());
}

void VirtualJoystick::OnDisable()
{
    TouchArea::Input.Remove({this, &VirtualJoystick::HandleInput});
    // The steered object must hear that the press it was following is over, or it keeps steering.
    if (m_drag.MouseDown())
    {
        if (IJoyControllable* controllable = Controllable())
            controllable->ControlStop();
        HideVisuals();
    }
    // Released last, because the check above still needs to know whether a press was under way.
    m_drag.Release();
}

void VirtualJoystick::Update()
{
    if (!m_useFixedUpdate)
        Step();
}

void VirtualJoystick::FixedUpdate()
{
    if (m_useFixedUpdate)
        Step();
}

IJoyControllable* VirtualJoystick::Controllable() const
{
    // Looked up afresh for each use, since the reference may have lost its object in the meantime;
    // a null component casts to a null interface, which callers test for.
    return dynamic_cast<IJoyControllable*>(m_controllable.Get());
}

void VirtualJoystick::HandleInput(TouchArea::PressType press)
{
    IJoyControllable* controllable = Controllable();
    if (!controllable)
        return;
    if (press == TouchArea::PressType::DOWN)
    {
        m_drag.Press();
        controllable->ControlStart();
        ShowVisualsAt(m_drag.Anchor());
    }
    else
    {
        m_drag.Release();
        controllable->ControlStop();
        HideVisuals();
    }
}

void VirtualJoystick::Step()
{
    IJoyControllable* controllable = Controllable();
    if (!controllable)
        return;
    // No value means there is nothing to report this step, so the controllable hears nothing.
    std::optional<Engine::Vec2> offset = m_drag.Offset(m_deadZone);
    if (!offset)
        return;
    const float m = glm::length(*offset);
    // Shortens the offset but keeps its direction: with a follow distance of 0.3, (0.4, 0.3) has
    // length 0.5 and becomes (0.24, 0.18). The factor is applied afterwards, so it scales the
    // report without moving the anchor.
    if (m > m_followDistance)
    {
        *offset = *offset / m * m_followDistance;
        // The anchor trails the finger at exactly the follow distance, so the report stays at full
        // length while the finger keeps going.
        m_drag.PlaceAnchorBehindPointer(*offset);
        ShowVisualsAt(m_drag.Anchor());
    }
    controllable->ControlChanged(Engine::Vec2(offset->x * m_factor, offset->y * m_factor));
}

void VirtualJoystick::ShowVisualsAt(Engine::Vec3 screenPosition)
{
    Engine::RectTransform* visuals = m_uiVisuals.Get();
    if (!visuals)
        return;
    // Without a canvas the visuals still appear, but stay where they were.
    visuals->GameObject().SetActive(true);
    if (const Engine::Canvas* canvas = m_canvas.Get())
        visuals->SetLocalPosition(
            CanvasPositioningExtensions::ScreenToCanvasPosition(*canvas, screenPosition));
}

void VirtualJoystick::HideVisuals()
{
    if (Engine::RectTransform* visuals = m_uiVisuals.Get())
        visuals->GameObject().SetActive(false);
}
} // namespace PXGameplay
