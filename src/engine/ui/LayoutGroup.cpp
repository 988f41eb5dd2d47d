/*
 * Holds what the concrete layout groups share: the list of children to place, the totals per axis
 * and the arithmetic that turns padding and alignment into positions. A rebuild starts with
 * CalculateLayoutInputHorizontal, which refills the child list; a derived group can then store its
 * totals with SetLayoutInputForAxis and place children with StartOffset and SetChildAlongAxis.
 * Changes to settings, size or hierarchy only request a rebuild.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{
void LayoutGroup::SetPadding(const RectOffset& padding)
{
    m_padding = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment)
{
    m_childAlignment = alignment;
    SetDirty();
}

RectTransform& LayoutGroup::Rect() const
{
    auto* rect = dynamic_cast<RectTransform*>(&Transform());
    if (!rect)
        throw InvalidOperationError("The layout group on \"" + GameObject().Name() +
                                    "\" has no RectTransform");
    return *rect;
}

// Refills the list of raw child pointers for this pass, so an override must call it before reading
// RectChildren().
void LayoutGroup::CalculateLayoutInputHorizontal()
{
    m_rectChildren.clear();
    const RectTransform& rect = Rect();
    for (int32_t i = 0; i < rect.ChildCount(); ++i)
    {
        auto* child = dynamic_cast<RectTransform*>(&rect.GetChild(i));
        if (!child || !child->GameObject().ActiveInHierarchy() || LayoutUtility::IgnoresLayout(*child))
            continue;
        m_rectChildren.push_back(child);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis)
{
    m_totalMin[axis] = totalMin;
    m_totalPreferred[axis] = totalPreferred;
    m_totalFlexible[axis] = totalFlexible;
}

// Reads the anchor as a 3 by 3 grid, row by row: value 5 gives column 2, so 1.0 across, and row 1,
// so 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const
{
    const int value = static_cast<int>(m_childAlignment);
    return axis == 0 ? static_cast<float>(value % 3) * 0.5f : static_cast<float>(value / 3) * 0.5f;
}

// With 200 available, 100 required and padding of 10 on each side, the surplus is 80, so a centred
// block starts at 10 + 40 = 50. Content that is too large makes the surplus negative, and centre
// or right alignment then moves the start back before the padding.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    const float required = requiredSpaceWithoutPadding +
                           static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
    const float available = Rect().GetRect().Size()[axis];
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? m_padding.m_left : m_padding.m_top) +
           surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) const
{
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                        position, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position) const
{
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                        position, child.SizeDelta()[axis]);
}

void LayoutGroup::SetDirty()
{
    if (!IsActiveAndEnabled())
        return;
    if (auto* rect = dynamic_cast<RectTransform*>(&Transform()))
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void LayoutGroup::OnEnable()
{
    SetDirty();
}

// Marks directly instead of through SetDirty(), whose enabled check could drop the request while
// the group is being disabled.
void LayoutGroup::OnDisable()
{
    // The group is gone: whatever laid this object out decides again.
    if (auto* rect = dynamic_cast<RectTransform*>(&Transform()))
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void LayoutGroup::OnRectTransformDimensionsChange()
{
    SetDirty();
}
void LayoutGroup::OnTransformChildrenChanged()
{
    SetDirty();
}
void LayoutGroup::OnTransformParentChanged()
{
    SetDirty();
}
} // namespace Engine
