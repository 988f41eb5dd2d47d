/*
 * Turns anchors, pivot, anchored position and size delta into a local rectangle and a local
 * position. Setters store their values and then call Apply, which places this transform, marks the
 * canvas and, when the rectangle changed, notifies behaviours and runs Apply on the child
 * rectangles, so a resize travels down the tree. A local position set from outside goes the other
 * way, through OnLocalPositionSet, back into the anchored position. The drawing canvas is cached
 * per rectangle and checked against one shared epoch counter.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Engine
{
namespace
{
// Bumped whenever the answer to "which canvas draws this rectangle" may have changed anywhere.
uint32_t s_canvasEpoch = 1;
} // namespace

RectTransform::RectTransform()
{
    SetName("RectTransform");
}

// Like the other plain setters, this returns early on an equal value, which spares the canvas a
// rebuild and the children a walk.
void RectTransform::SetAnchorMin(Vec2 v)
{
    if (v == m_anchorMin)
        return;
    m_anchorMin = v;
    Apply();
}

void RectTransform::SetAnchorMax(Vec2 v)
{
    if (v == m_anchorMax)
        return;
    m_anchorMax = v;
    Apply();
}

void RectTransform::SetPivot(Vec2 v)
{
    if (v == m_pivot)
        return;
    m_pivot = v;
    Apply();
}

void RectTransform::SetAnchoredPosition(Vec2 v)
{
    if (v == m_anchoredPosition)
        return;
    m_anchoredPosition = v;
    Apply();
}

void RectTransform::SetSizeDelta(Vec2 v)
{
    if (v == m_sizeDelta)
        return;
    m_sizeDelta = v;
    Apply();
}

// With position 10, size delta 100 and pivot 0.5 the offsets are -40 and 60.
Vec2 RectTransform::OffsetMin() const
{
    return m_anchoredPosition - m_sizeDelta * m_pivot;
}
Vec2 RectTransform::OffsetMax() const
{
    return m_anchoredPosition + m_sizeDelta * (Vec2(1.0f) - m_pivot);
}

// Moves the lower-left corner and leaves the upper-right one in place. From offsets -40 and 60
// with pivot 0.5, setting -20 shrinks the size delta from 100 to 80 and moves the position from 10
// to 20, so OffsetMax is still 60.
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

// The empty rectangle makes the anchors contribute nothing, so the size delta is the whole size
// and the reference point is the origin.
Rect RectTransform::ParentRect() const
{
    if (auto* parent = dynamic_cast<const RectTransform*>(Parent()))
        return parent->m_rect;
    return {};
}

// The point between the anchors at the pivot's fraction: for a parent spanning -100 to 100,
// anchors 0 and 1 and pivot 0.25, it is -50.
Vec2 RectTransform::AnchorReferencePoint(const Rect& parent) const
{
    return parent.Min() + parent.Size() * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
}

void RectTransform::GetLocalCorners(Vec3 (&corners)[4]) const
{
    const Rect r = m_rect;
    corners[0] = {r.x, r.y, 0.0f};
    corners[1] = {r.x, r.y + r.height, 0.0f};
    corners[2] = {r.x + r.width, r.y + r.height, 0.0f};
    corners[3] = {r.x + r.width, r.y, 0.0f};
}

void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) const
{
    GetLocalCorners(corners);
    for (Vec3& corner : corners)
        corner = TransformPoint(corner);
}

void RectTransform::Stretch()
{
    m_anchorMin = Vec2(0.0f);
    m_anchorMax = Vec2(1.0f);
    m_anchoredPosition = Vec2(0.0f);
    m_sizeDelta = Vec2(0.0f);
    Apply();
}

// Under a parent 400 wide, anchors 0.25 and 0.75 already give 200, so a size of 300 needs a size
// delta of 100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const int i = axis == Axis::Horizontal ? 0 : 1;
    Vec2 sizeDelta = m_sizeDelta;
    sizeDelta[i] = size - ParentSize()[i] * (m_anchorMax[i] - m_anchorMin[i]);
    SetSizeDelta(sizeDelta);
}

// Positions are measured from the chosen edge to the pivot, so they are negative from the top or
// right. Inset 10, size 40 and pivot 0.5 give -30 from the top and 30 from the bottom.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    Vec2 anchorMin = m_anchorMin, anchorMax = m_anchorMax, sizeDelta = m_sizeDelta,
         position = m_anchoredPosition;
    anchorMin[i] = anchor;
    anchorMax[i] = anchor;
    sizeDelta[i] = size;
    position[i] = end ? -inset - size * (1.0f - m_pivot[i]) : inset + size * m_pivot[i];
    if (anchorMin == m_anchorMin && anchorMax == m_anchorMax && sizeDelta == m_sizeDelta &&
        position == m_anchoredPosition)
        return;
    // All four are stored before the single Apply, so nobody is notified of a half-changed
    // rectangle.
    m_anchorMin = anchorMin;
    m_anchorMax = anchorMax;
    m_sizeDelta = sizeDelta;
    m_anchoredPosition = position;
    Apply();
}

void RectTransform::Apply()
{
    const Rect parent = ParentRect();
    const Vec2 size = parent.Size() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    const Rect rect{-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
    const Vec2 anchorPoint = AnchorReferencePoint(parent);
    Vec3 local = LocalPosition();
    local.x = anchorPoint.x + m_anchoredPosition.x;
    local.y = anchorPoint.y + m_anchoredPosition.y;
    // While the flag is set OnLocalPositionSet returns at once; otherwise it would derive the
    // anchored position again from the value just computed from it.
    m_applying = true;
    SetLocalPosition(local);
    m_applying = false;
    MarkCanvasDirty();
    // A pure move ends here: children are placed relative to this transform and move along with
    // it.
    if (rect == m_rect)
        return;
    m_rect = rect;
    if (GameObject().ActiveInHierarchy())
    {
        // Indexed: a notice may add components.
        const auto& components = GameObject().Components();
        for (size_t i = 1; i < components.size(); ++i)
            if (components[i]->GetType().IsA(Behaviour::StaticType()))
                if (auto* b = static_cast<Behaviour*>(components[i].get()); b->IsActiveAndEnabled())
                    b->Internal_OnRectTransformDimensionsChange();
    }
    // The children read m_rect through ParentRect, so it must be stored before this loop.
    for (int32_t i = 0; i < ChildCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(&GetChild(i)))
            child->Internal_ParentRectChanged();
}

void RectTransform::OnLocalPositionSet()
{
    if (m_applying)
        return;
    m_anchoredPosition = Vec2(LocalPosition()) - AnchorReferencePoint(ParentRect());
    MarkCanvasDirty();
}

void RectTransform::OnLocalRotationOrScaleSet()
{
    MarkCanvasDirty();
}

void RectTransform::OnChildrenChanged()
{
    MarkCanvasDirty();
    LayoutRebuilder::MarkLayoutForRebuild(*this);
}

// The epoch goes up first, so that the MarkCanvasDirty inside Apply looks up the canvas under the
// new parent instead of using the cached one.
void RectTransform::OnParentChanged()
{
    ++s_canvasEpoch;
    Apply();
}

void RectTransform::Internal_ParentRectChanged()
{
    Apply();
}

void RectTransform::Internal_CanvasesChanged()
{
    ++s_canvasEpoch;
}

// Climbs through plain transforms too, so one without a rectangle doesn't cut the search short.
Canvas* RectTransform::Internal_NearestCanvas() const
{
    for (const Engine::Transform* t = this; t; t = t->Parent())
        for (const auto& component : t->GameObject().Components())
            if (auto* canvas = dynamic_cast<Canvas*>(component.get()); canvas && canvas->IsActiveAndEnabled())
                return canvas;
    return nullptr;
}

// The cached epoch starts at 0 and the shared one at 1, so the first call does a lookup. A null
// result is cached as well.
Canvas* RectTransform::Internal_DrawingCanvas() const
{
    if (m_canvasEpoch != s_canvasEpoch)
    {
        Canvas* nearest = Internal_NearestCanvas();
        m_drawingCanvas = nearest ? &nearest->DrawingCanvas() : nullptr;
        m_canvasEpoch = s_canvasEpoch;
    }
    return m_drawingCanvas;
}

void RectTransform::MarkCanvasDirty() const
{
    if (Canvas* canvas = Internal_DrawingCanvas())
        canvas->Internal_MarkMeshDirty();
}
} // namespace Engine
