#pragma once
#include "engine/ui/RectTransform.h"

namespace Engine
{
// The combined layout sizes of an object: of its enabled layout elements, the highest priority
// answer wins (ties: the larger). Preferred is never below minimum. Objects that ignore layout
// (LayoutElement) count as zero for their group.
class LayoutUtility
{
public:
    LayoutUtility() = delete;

    static float GetMinSize(const RectTransform& rect, int32_t axis);
    static float GetPreferredSize(const RectTransform& rect, int32_t axis);
    static float GetFlexibleSize(const RectTransform& rect, int32_t axis);
    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }
    // Whether a LayoutElement on the object asks to be left out of its group.
    static bool IgnoresLayout(const RectTransform& rect);
};
} // namespace Engine
