#pragma once
#include "engine/math/Types.h"

#include <optional>

namespace PXGameplay
{
// The press-and-drag state the touch controls share: the press point a drag is measured from (the
// anchor, screen pixels) and whether the drag has ever left the dead zone. Drags are measured in screen
// widths, so they mean the same on every resolution.
class PressDrag
{
public:
    // The anchor goes to the pointer.
    void Press();
    void Release();

    // The drag from the anchor to the pointer while pressed. None before the drag first leaves the dead
    // zone (from then on, offsets inside it are given too) and on a screen without width.
    std::optional<Engine::Vec2> Offset(float deadZone);
    // Puts the anchor offset screen widths behind the pointer (zero: on the pointer).
    void PlaceAnchorBehindPointer(Engine::Vec2 offset);

    bool MouseDown() const { return m_mouseDown; }
    bool Moving() const { return m_moving; }
    Engine::Vec3 Anchor() const { return m_initialMousePress; }

private:
    bool m_mouseDown = false;
    Engine::Vec3 m_initialMousePress{0.0f};
    bool m_moving = false;
};
} // namespace PXGameplay
