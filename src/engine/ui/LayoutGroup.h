#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace Engine
{
class RectTransform;

// Base of the layout groups: places the active children that do not ignore layout inside this
// rectangle less the padding, aligned by the child alignment, and reports the sizes the children
// need as this object's own layout sizes.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup
{
    ENGINE_TYPE(Engine::LayoutGroup, Engine::Behaviour)

public:
    const RectOffset& Padding() const { return m_padding; }
    void SetPadding(const RectOffset& padding);
    TextAnchor ChildAlignment() const { return m_childAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    float MinWidth() const override { return m_totalMin.x; }
    float PreferredWidth() const override { return m_totalPreferred.x; }
    float FlexibleWidth() const override { return m_totalFlexible.x; }
    float MinHeight() const override { return m_totalMin.y; }
    float PreferredHeight() const override { return m_totalPreferred.y; }
    float FlexibleHeight() const override { return m_totalFlexible.y; }
    int32_t LayoutPriority() const override { return 0; }

    // Marks this layout for the next rebuild.
    void SetDirty();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformChildrenChanged() override;
    void OnTransformParentChanged() override;

    RectTransform& Rect() const;
    // The children laid out in this pass (collected by CalculateLayoutInputHorizontal).
    const std::vector<RectTransform*>& RectChildren() const { return m_rectChildren; }
    float TotalMinSize(int axis) const { return m_totalMin[axis]; }
    float TotalPreferredSize(int axis) const { return m_totalPreferred[axis]; }
    float TotalFlexibleSize(int axis) const { return m_totalFlexible[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // 0 left/upper, 0.5 centre, 1 right/lower by the child alignment.
    float AlignmentOnAxis(int axis) const;
    // Where a block of this size starts along the axis, aligned within the padded rectangle.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float position, float size) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float position) const;

    RectOffset m_padding;                                // designer-set
    TextAnchor m_childAlignment = TextAnchor::UpperLeft; // designer-set

private:
    std::vector<RectTransform*> m_rectChildren;
    Vec2 m_totalMin{0.0f};
    Vec2 m_totalPreferred{0.0f};
    Vec2 m_totalFlexible{0.0f};

public:
    ENGINE_FIELDS(m_padding, m_childAlignment)
};
} // namespace Engine
