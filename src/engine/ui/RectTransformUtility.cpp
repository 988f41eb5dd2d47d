/*
 * Converts between screen points and UI rectangles. Hit tests run in local space, so a rotated or
 * scaled rectangle is tested by its true shape, whereas ScreenRect returns the upright box around
 * it, which may cover points that the hit test rejects.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine
{
Vec2 RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint)
{
    return Vec2(rect.InverseTransformPoint(Vec3(screenPoint, 0.0f)));
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint)
{
    return rect.GetRect().Contains(ScreenPointToLocalPointInRectangle(rect, screenPoint));
}

Rect RectTransformUtility::ScreenRect(const RectTransform& rect)
{
    Vec3 corners[4];
    rect.GetWorldCorners(corners);
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const Vec3& c : corners)
    {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
} // namespace Engine
