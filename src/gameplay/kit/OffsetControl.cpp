#include "gameplay/kit/OffsetControl.h"

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"
#include "gameplay/kit/IOffsetControllable.h"

#include <glm/geometric.hpp>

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
    if (m_mouseDown)
        m_initialMousePress = Engine::Input::MousePosition();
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
    IOffsetControllable* controllable = Controllable();
    if (!controllable)
        return;
    if (press == TouchArea::PressType::DOWN)
    {
        m_mouseDown = true;
        controllable->ControlStart();
        m_initialMousePress = Engine::Input::MousePosition();
    }
    else
    {
        m_mouseDown = false;
        m_moving = false;
        controllable->ControlStop();
    }
}

void OffsetControl::Update()
{
    IOffsetControllable* controllable = Controllable();
    const float width = static_cast<float>(Engine::Screen::Width());
    if (!m_mouseDown || !controllable || width <= 0.0f)
        return;
    const Engine::Vec2 offset = Engine::Vec2(Engine::Input::MousePosition() - m_initialMousePress) / width;
    if (glm::length(offset) > m_deadZone)
        m_moving = true;
    else if (!m_moving)
        return;
    controllable->ControlChanged(offset * m_factor);
}
} // namespace PXGameplay
