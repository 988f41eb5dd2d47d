/*
 * Sizes and places children in one line, for rows and columns alike. CalcAlongAxis gathers the
 * children's sizes into a minimum, preferred and flexible total for one axis, and
 * SetChildrenAlongAxis reads those totals back to share out the real size, so the calculation for
 * an axis has to come before its placement. Both get a child's sizes from GetChildSizes, which
 * keeps them in agreement. The setters mark the layout dirty even when the value stays the same.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/math/Math.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine
{
void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing)
{
    m_spacing = spacing, SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool v)
{
    m_childForceExpandWidth = v, SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool v)
{
    m_childForceExpandHeight = v, SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool v)
{
    m_childControlWidth = v, SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool v)
{
    m_childControlHeight = v, SetDirty();
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const
{
    // A child whose size isn't controlled reports its current size as both minimum and preferred,
    // so its slot can't shrink below it.
    if (!controlSize)
    {
        min = child.SizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    }
    else
    {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises a flexible size below 1 to 1 and leaves larger ones alone, also for uncontrolled
    // children: their slot grows although they don't.
    if (forceExpand)
        flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical)
{
    const float padding = static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
    const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
    const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
    // True across the line: for a row (isVertical false) on axis 1, for a column on axis 0. There
    // the largest child counts instead of the sum.
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : RectChildren())
    {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis)
        {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        }
        else
        {
            totalMin += min + m_spacing;
            totalPreferred += preferred + m_spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a gap after the last child too. Three children of 50 with spacing 10 and
    // padding 20 reach 200, and this brings them to 190.
    if (!alongOtherAxis && !RectChildren().empty())
    {
        totalMin -= m_spacing;
        totalPreferred -= m_spacing;
    }
    // Keeps preferred at or above minimum, which the interpolation in SetChildrenAlongAxis relies
    // on.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical)
{
    const float size = Rect().GetRect().Size()[axis];
    const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
    const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const float padding = static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
    if (alongOtherAxis)
    {
        const float inner = size - padding;
        for (RectTransform* child : RectChildren())
        {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // A flexible child fills the inner room, others stop at their preferred size. With
            // inner 80, minimum 20 and preferred 50 the result is 80 or 50.
            const float required = std::clamp(inner, min, flexible > 0.0f ? size : std::max(min, preferred));
            const float start = StartOffset(axis, required);
            if (controlSize)
                SetChildAlongAxis(*child, axis, start, required);
            else
                SetChildAlongAxis(*child, axis, start + (required - child->SizeDelta()[axis]) * alignment);
        }
        return;
    }
    float position = static_cast<float>(axis == 0 ? m_padding.m_left : m_padding.m_top);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - TotalPreferredSize(axis);
    if (surplus > 0.0f)
    {
        // With no flexible child the spare room stays empty and the whole line shifts by the
        // alignment. Padding is taken off because only the children's extent is passed on.
        if (TotalFlexibleSize(axis) == 0.0f)
            position = StartOffset(axis, TotalPreferredSize(axis) - padding);
        else if (TotalFlexibleSize(axis) > 0.0f)
            flexibleMultiplier = surplus / TotalFlexibleSize(axis);
    }
    float minMaxLerp = 0.0f;
    // Equal totals would divide by zero. With minimum 100, preferred 200 and size 150 the factor
    // is 0.5, so a child of 20 to 60 gets 40.
    if (TotalMinSize(axis) != TotalPreferredSize(axis))
        minMaxLerp = std::clamp((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)),
                                0.0f, 1.0f);
    for (RectTransform* child : RectChildren())
    {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * flexibleMultiplier;
        // An uncontrolled child keeps its size and is aligned in its slot: 60 wide in a slot of
        // 100 at alignment 0.5 moves by 20.
        if (controlSize)
            SetChildAlongAxis(*child, axis, position, childSize);
        else
            SetChildAlongAxis(*child, axis, position + (childSize - child->SizeDelta()[axis]) * alignment);
        position += childSize + m_spacing;
    }
}
} // namespace Engine
