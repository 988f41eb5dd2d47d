#pragma once
#include "engine/scene/Transform.h"

#include <cstdint>

namespace Engine
{
class Canvas;

// A transform for UI: a rectangle placed by anchors (fractions of the parent's rectangle), a pivot,
// an anchored position and a size delta. The local position's x and y follow from these; setting
// the local position moves the anchored position. Every setter keeps the others consistent and
// takes effect at once: the rectangle, the local position and the children's rectangles are
// recomputed before it returns, and behaviours hear OnRectTransformDimensionsChange when the
// rectangle's size or pivot changed.
class RectTransform final : public Transform
{
    ENGINE_TYPE(Engine::RectTransform, Engine::Transform)

public:
    enum class Axis
    {
        Horizontal,
        Vertical
    };
    enum class Edge
    {
        Left,
        Right,
        Top,
        Bottom
    };

    RectTransform();

    Vec2 AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vec2 v);
    Vec2 AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vec2 v);
    Vec2 Pivot() const { return m_pivot; }
    // Keeps the anchored position and size delta, so the rectangle moves around the new pivot.
    void SetPivot(Vec2 v);
    // Where the pivot sits relative to the anchors' reference point.
    Vec2 AnchoredPosition() const { return m_anchoredPosition; }
    void SetAnchoredPosition(Vec2 v);
    // The size less the part the anchors give (for anchors together, the size itself).
    Vec2 SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vec2 v);
    // The lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vec2 OffsetMin() const;
    void SetOffsetMin(Vec2 v);
    Vec2 OffsetMax() const;
    void SetOffsetMax(Vec2 v);
    // The rectangle in local space, relative to the pivot.
    Rect GetRect() const { return m_rect; }
    // Corners in local / world space: lower-left, upper-left, upper-right, lower-right.
    void GetLocalCorners(Vec3 (&corners)[4]) const;
    void GetWorldCorners(Vec3 (&corners)[4]) const;
    // Fills the parent: anchors 0..1, no offsets.
    void Stretch();
    // Makes the size along one axis `size`, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to one edge of the parent, `inset` in from it, `size` long (layout groups
    // place their children this way).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // The size of the parent's rectangle (zero without a rectangle parent).
    Vec2 ParentSize() const { return ParentRect().Size(); }

    // The parent's rectangle changed size: recompute the local position and tell the behaviours.
    void Internal_ParentRectChanged();
    // The canvas whose mesh draws this rectangle (see Canvas::DrawingCanvas); none outside a canvas.
    // Cached, and dropped whenever any canvas or any rectangle's parent changes.
    Canvas* Internal_DrawingCanvas() const;
    // The nearest enabled canvas up from this object (itself included).
    Canvas* Internal_NearestCanvas() const;
    // Forgets every cached canvas (a canvas was enabled, disabled or re-sorted).
    static void Internal_CanvasesChanged();

private:
    void OnParentChanged() override;
    void OnLocalPositionSet() override;
    void OnLocalRotationOrScaleSet() override;
    void OnChildrenChanged() override;
    void Apply(); // anchors, pivot, sizes -> rectangle and local position, then the notices
    Rect ParentRect() const;
    Vec2 AnchorReferencePoint(const Rect& parent) const;
    void MarkCanvasDirty() const;

    Vec2 m_anchorMin{0.5f};
    Vec2 m_anchorMax{0.5f};
    Vec2 m_pivot{0.5f};
    Vec2 m_anchoredPosition{0.0f};
    Vec2 m_sizeDelta{100.0f};
    Rect m_rect{-50.0f, -50.0f, 100.0f, 100.0f};
    bool m_applying = false;
    mutable Canvas* m_drawingCanvas = nullptr;
    mutable uint32_t m_canvasEpoch = 0;
};
} // namespace Engine
