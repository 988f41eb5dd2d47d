/*
 * Measures a drag by storing the pointer at Press and comparing it with the current pointer in
 * Offset. Both axes are divided by the screen width, so a drag keeps its direction.
 */
#include "gameplay/kit/PressDrag.h"

#include "engine/input/Input.h"
#include "engine/ui/Screen.h"

#include <glm/geometric.hpp>

namespace PXGameplay
{
namespace
{
float ScreenWidth()
{
    return static_cast<float>(Engine::Screen::Width());
}
} // namespace

void PressDrag::Press()
{
    m_mouseDown = true;
    m_initialMousePress = Engine::Input::MousePosition();
}

void PressDrag::Release()
{
    m_mouseDown = false;
    m_moving = false;
}

std::optional<Engine::Vec2> PressDrag::Offset(float deadZone)
{
    const float width = ScreenWidth();
    if (!m_mouseDown || width <= 0.0f)
        return std::nullopt;
    const Engine::Vec2 offset = Engine::Vec2(Engine::Input::MousePosition() - m_initialMousePress) / width;
    if (glm::length(offset) > deadZone)
        m_moving = true;
    else if (!m_moving)
        return std::nullopt;
    return offset;
}

void PressDrag::PlaceAnchorBehindPointer(Engine::Vec2 offset)
{
    // The inverse of Offset: on a screen 1000 pixels wide, (0.1, 0) puts the anchor 100 pixels
    // left of the pointer, and Offset would measure (0.1, 0) again.
    m_initialMousePress = Engine::Input::MousePosition() - Engine::Vec3(offset * ScreenWidth(), 0.0f);
}
} // namespace PXGameplay
