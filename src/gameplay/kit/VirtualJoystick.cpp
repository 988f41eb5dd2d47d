#include "gameplay/kit/VirtualJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "gameplay/kit/IJoyControllable.h"
#include "gameplay/motion/CanvasPositioningExtensions.h"

#include <glm/geometric.hpp>

#include <stdexcept>

namespace PXGameplay
{
void VirtualJoystick::RegisterControllable(IJoyControllable& controllable, bool useFixedUpdate)
{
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
    if (m_mouseDown)
    {
        if (IJoyControllable* controllable = Controllable())
            controllable->ControlStop();
        HideVisuals();
    }
    m_mouseDown = false;
    m_moving = false;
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
    return dynamic_cast<IJoyControllable*>(m_controllable.Get());
}

void VirtualJoystick::HandleInput(TouchArea::PressType press)
{
    IJoyControllable* controllable = Controllable();
    if (!controllable)
        return;
    if (press == TouchArea::PressType::DOWN)
    {
        m_mouseDown = true;
        controllable->ControlStart();
        m_initialMousePress = Engine::Input::MousePosition();
        ShowVisualsAt(m_initialMousePress);
    }
    else
    {
        m_mouseDown = false;
        m_moving = false;
        controllable->ControlStop();
        HideVisuals();
    }
}

void VirtualJoystick::Step()
{
    IJoyControllable* controllable = Controllable();
    if (!m_mouseDown || !controllable)
        return;
    const float width = static_cast<float>(Engine::Screen::Width());
    if (width <= 0.0f)
        return;
    const Engine::Vec3 pointer = Engine::Input::MousePosition();
    Engine::Vec2 offset = Engine::Vec2(pointer - m_initialMousePress) / width;
    const float m = glm::length(offset);
    if (m > m_deadZone)
        m_moving = true;
    else if (!m_moving)
        return;
    if (m > m_followDistance)
    {
        offset = offset / m * m_followDistance;
        // The anchor trails the finger at exactly the follow distance, so the report stays at full
        // length while the finger keeps going.
        m_initialMousePress = pointer - Engine::Vec3(offset * width, 0.0f);
        ShowVisualsAt(m_initialMousePress);
    }
    controllable->ControlChanged(Engine::Vec2(offset.x * m_factor, offset.y * m_factor));
}

void VirtualJoystick::ShowVisualsAt(Engine::Vec3 screenPosition)
{
    Engine::RectTransform* visuals = m_uiVisuals.Get();
    if (!visuals)
        return;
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
