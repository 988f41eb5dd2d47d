/*
 * Sets the rectangle's size on one axis from the layout size that LayoutUtility reports for it. A
 * setter or a behaviour hook marks the rectangle for rebuild, and the sizing itself happens when
 * SetLayoutHorizontal or SetLayoutVertical is called.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{
void ContentSizeFitter::SetHorizontalFit(FitMode mode)
{
    m_horizontalFit = mode, SetDirty();
}
void ContentSizeFitter::SetVerticalFit(FitMode mode)
{
    m_verticalFit = mode, SetDirty();
}

void ContentSizeFitter::SetDirty()
{
    if (auto* rect = dynamic_cast<RectTransform*>(&Transform()))
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis)
{
    const FitMode fit = axis == 0 ? m_horizontalFit : m_verticalFit;
    // Leaves this axis untouched, so a fitter can drive the height and keep the width set
    // elsewhere.
    if (fit == FitMode::Unconstrained)
        return;
    auto* rect = dynamic_cast<RectTransform*>(&Transform());
    if (!rect)
        return;
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                               : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}
} // namespace Engine
