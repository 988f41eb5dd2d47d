#include "engine/ui/RectTransform.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Engine
{
RectTransform::RectTransform() { SetName("RectTransform"); }

void RectTransform::SetAnchorMin(Vec2 v) { m_anchorMin = v, Apply(); }
void RectTransform::SetAnchorMax(Vec2 v) { m_anchorMax = v, Apply(); }
void RectTransform::SetPivot(Vec2 v) { m_pivot = v, Apply(); }
void RectTransform::SetAnchoredPosition(Vec2 v) { m_anchoredPosition = v, Apply(); }
void RectTransform::SetSizeDelta(Vec2 v) { m_sizeDelta = v, Apply(); }

Vec2 RectTransform::OffsetMin() const { return m_anchoredPosition - m_sizeDelta * m_pivot; }
Vec2 RectTransform::OffsetMax() const { return m_anchoredPosition + m_sizeDelta * (Vec2(1.0f) - m_pivot); }

void RectTransform::SetOffsetMin(Vec2 v)
{
    const Vec2 offset = v - OffsetMin();
    m_sizeDelta -= offset;
    m_anchoredPosition += offset * (Vec2(1.0f) - m_pivot);
    Apply();
}

void RectTransform::SetOffsetMax(Vec2 v)
{
    const Vec2 offset = v - OffsetMax();
    m_sizeDelta += offset;
    m_anchoredPosition += offset * m_pivot;
    Apply();
}

Rect RectTransform::ParentRect() const
{
    if (auto* parent = dynamic_cast<const RectTransform*>(Parent()))
        return parent->GetRect();
    return {};
}

Rect RectTransform::GetRect() const
{
    const Rect parent = ParentRect();
    const Vec2 size = parent.Size() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) const
{
    const Rect r = GetRect();
    corners[0] = TransformPoint({r.x, r.y, 0.0f});
    corners[1] = TransformPoint({r.x, r.y + r.height, 0.0f});
    corners[2] = TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
    corners[3] = TransformPoint({r.x + r.width, r.y, 0.0f});
}

void RectTransform::Stretch()
{
    m_anchorMin = Vec2(0.0f);
    m_anchorMax = Vec2(1.0f);
    m_anchoredPosition = Vec2(0.0f);
    m_sizeDelta = Vec2(0.0f);
    Apply();
}

void RectTransform::Apply()
{
    // The anchor reference point: where the pivot sits when the anchored position is zero, in the
    // parent's pivot-relative space.
    const Rect parent = ParentRect();
    const Vec2 anchorPoint = parent.Min() + parent.Size() * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
    Vec3 local = LocalPosition();
    local.x = anchorPoint.x + m_anchoredPosition.x;
    local.y = anchorPoint.y + m_anchoredPosition.y;
    m_applying = true;
    SetLocalPosition(local);
    m_applying = false;
    if (GameObject().ActiveInHierarchy())
        for (Behaviour* b : GameObject().GetComponents<Behaviour>())
            if (b->IsActiveAndEnabled())
                b->Internal_OnRectTransformDimensionsChange();
    for (int32_t i = 0; i < ChildCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(&GetChild(i)))
            child->Internal_ParentRectChanged();
}

void RectTransform::OnLocalPositionSet()
{
    if (m_applying)
        return;
    const Rect parent = ParentRect();
    const Vec2 anchorPoint = parent.Min() + parent.Size() * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
    m_anchoredPosition = Vec2(LocalPosition()) - anchorPoint;
}

void RectTransform::OnParentChanged() { Apply(); }
void RectTransform::Internal_ParentRectChanged() { Apply(); }
} // namespace Engine
