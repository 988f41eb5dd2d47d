#pragma once
#include "engine/scene/Transform.h"

namespace Engine
{
// A transform for UI: a rectangle placed by anchors (fractions of the parent's rectangle), a pivot,
// an anchored position and a size delta. The local position's x and y follow from these; setting
// the local position moves the anchored position.
class RectTransform final : public Transform
{
    ENGINE_TYPE(Engine::RectTransform, Engine::Transform)

public:
    RectTransform();

    Vec2 AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vec2 v);
    Vec2 AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vec2 v);
    Vec2 Pivot() const { return m_pivot; }
    void SetPivot(Vec2 v);
    Vec2 AnchoredPosition() const { return m_anchoredPosition; }
    void SetAnchoredPosition(Vec2 v);
    Vec2 SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vec2 v);
    // The lower-left and upper-right corners relative to the anchors.
    Vec2 OffsetMin() const;
    void SetOffsetMin(Vec2 v);
    Vec2 OffsetMax() const;
    void SetOffsetMax(Vec2 v);
    // The rectangle in local space, relative to the pivot.
    Rect GetRect() const;
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 (&corners)[4]) const;
    // Fills the parent: anchors 0..1, no offsets.
    void Stretch();

    // The parent's rectangle changed size: recompute the local position and tell the behaviours.
    void Internal_ParentRectChanged();

private:
    void OnParentChanged() override;
    void OnLocalPositionSet() override;
    void Apply(); // anchored position -> local position, then the dimension notices
    Rect ParentRect() const;

    Vec2 m_anchorMin{0.5f};
    Vec2 m_anchorMax{0.5f};
    Vec2 m_pivot{0.5f};
    Vec2 m_anchoredPosition{0.0f};
    Vec2 m_sizeDelta{100.0f};
    bool m_applying = false;
};
} // namespace Engine
