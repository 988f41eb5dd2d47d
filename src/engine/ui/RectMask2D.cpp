/*
 * Works out a mask's clip rectangle from its current transform on each request and marks the
 * drawing canvas dirty when the padding or the enabled state changes. Outside a canvas there is
 * nothing to mark.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <glm/common.hpp>

#include <algorithm>

namespace Engine
{
void RectMask2D::SetPadding(Vec4 padding)
{
    m_padding = padding;
    if (auto* rect = dynamic_cast<RectTransform*>(&Transform()))
        if (Canvas* canvas = rect->Internal_DrawingCanvas())
            canvas->Internal_MarkMeshDirty();
}

// Padding is taken off in local space, so it scales and turns with the rectangle. The result is
// the upright box around the four moved corners, so a rotated mask clips to more than its own
// shape.
Rect RectMask2D::ScreenClipRect() const
{
    auto* rect = dynamic_cast<RectTransform*>(&Transform());
    if (!rect)
        return {};
    const Engine::Rect r = rect->GetRect();
    const Vec3 corners[4] = {
        rect->TransformPoint({r.x + m_padding.x, r.y + m_padding.y, 0.0f}),
        rect->TransformPoint({r.x + m_padding.x, r.y + r.height - m_padding.w, 0.0f}),
        rect->TransformPoint({r.x + r.width - m_padding.z, r.y + r.height - m_padding.w, 0.0f}),
        rect->TransformPoint({r.x + r.width - m_padding.z, r.y + m_padding.y, 0.0f}),
    };
    Vec2 lo(corners[0]), hi(corners[0]);
    for (const Vec3& c : corners)
    {
        lo = glm::min(lo, Vec2(c));
        hi = glm::max(hi, Vec2(c));
    }
    return {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
}

void RectMask2D::OnEnable()
{
    if (auto* rect = dynamic_cast<RectTransform*>(&Transform()))
        if (Canvas* canvas = rect->Internal_DrawingCanvas())
            canvas->Internal_MarkMeshDirty();
}

// Removing the clip changes the picture as much as adding it, so the notice is the same.
void RectMask2D::OnDisable()
{
    OnEnable();
}
} // namespace Engine
