/*
 * Answers what size an object asks for on one axis by polling its components afresh on every call;
 * nothing is cached here. The size getters pass one ILayoutElement getter each to LayoutProperty,
 * which settles disagreements between components by priority. IgnoresLayout is a separate question
 * that the size getters don't consult, so a caller that wants to leave an object out has to ask it
 * first.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"

namespace Engine
{
namespace
{
// A negative answer means the element has no opinion, so it can't win whatever its priority.
// Answers of 50 at priority 0 and 30 at priority 1 give 30; 30 and 40 at the same priority give
// 40. Components that aren't behaviours have no enabled state and always take part. With no answer
// at all the result is `fallback`.
template <class Get> float LayoutProperty(const RectTransform& rect, Get get, float fallback)
{
    float value = fallback;
    int32_t priority = INT32_MIN;
    for (const auto& component : rect.GameObject().Components())
    {
        auto* element = dynamic_cast<ILayoutElement*>(component.get());
        if (!element)
            continue;
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get());
            behaviour && !behaviour->IsActiveAndEnabled())
            continue;
        const float prop = get(*element);
        if (prop < 0.0f)
            continue;
        const int32_t p = element->LayoutPriority();
        if (p > priority)
        {
            value = prop;
            priority = p;
        }
        else if (p == priority && prop > value)
            value = prop;
    }
    return value;
}
} // namespace

// One enabled ignorer that says yes is enough; a disabled one has no say.
bool LayoutUtility::IgnoresLayout(const RectTransform& rect)
{
    for (const auto& component : rect.GameObject().Components())
        if (auto* ignorer = dynamic_cast<ILayoutIgnorer*>(component.get()))
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get());
                (!behaviour || behaviour->IsActiveAndEnabled()) && ignorer->IgnoreLayout())
                return true;
    return false;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int32_t axis)
{
    return axis == 0 ? LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0.0f)
                     : LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0.0f);
}

// Minimum and preferred are resolved separately and may come from different components, hence the
// max: a minimum of 80 beside a preferred size of 50 gives 80.
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int32_t axis)
{
    if (axis == 0)
        return std::max(LayoutProperty(
                            rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0.0f),
                        LayoutProperty(
                            rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0.0f));
    return std::max(LayoutProperty(
                        rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0.0f),
                    LayoutProperty(
                        rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0.0f));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int32_t axis)
{
    return axis == 0 ? LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0.0f)
                     : LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0.0f);
}
} // namespace Engine
