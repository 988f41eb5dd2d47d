/*
 * Each setter stores its value as given, without a range check or a test for change, then asks for
 * a layout rebuild, so the value takes effect at the next rebuild and not inside the call.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{
void LayoutElement::SetIgnoreLayout(bool v)
{
    m_ignoreLayout = v, SetDirty();
}
void LayoutElement::SetMinWidth(float v)
{
    m_minWidth = v, SetDirty();
}
void LayoutElement::SetMinHeight(float v)
{
    m_minHeight = v, SetDirty();
}
void LayoutElement::SetPreferredWidth(float v)
{
    m_preferredWidth = v, SetDirty();
}
void LayoutElement::SetPreferredHeight(float v)
{
    m_preferredHeight = v, SetDirty();
}
void LayoutElement::SetFlexibleWidth(float v)
{
    m_flexibleWidth = v, SetDirty();
}
void LayoutElement::SetFlexibleHeight(float v)
{
    m_flexibleHeight = v, SetDirty();
}
void LayoutElement::SetLayoutPriority(int32_t v)
{
    m_layoutPriority = v, SetDirty();
}

// Has no enabled check because OnDisable calls it too: the parent group must then lay this object
// out without these values.
void LayoutElement::SetDirty()
{
    if (auto* rect = dynamic_cast<RectTransform*>(&Transform()))
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
}
} // namespace Engine
