#pragma once
#include "engine/math/Types.h"

namespace Engine
{
class RectTransform;

// Screen points and UI rectangles. The UI draws as a screen-space overlay, so a screen point is a
// world point in the canvas's space (pixels, origin bottom-left).
class RectTransformUtility
{
public:
    RectTransformUtility() = delete;

    // The screen point in the rectangle's local space (relative to its pivot).
    static Vec2 ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
    // The rectangle's bounds on the screen.
    static Rect ScreenRect(const RectTransform& rect);
};
} // namespace Engine
