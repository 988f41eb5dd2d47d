/*
 * Turns presses and drags along a bar into a value from 0 to 1 and shows it by moving the handle's
 * anchors inside its parent. A press stores the grab offset that later drags subtract, so it has
 * to come before them. Value changes go through Set, which stores, repositions the handle and then
 * notifies, while direction and size changes only reposition it.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
void Scrollbar::SetHandleRect(RectTransform* handle)
{
    m_handleRect = Ref<RectTransform>(handle);
    UpdateVisuals();
}

void Scrollbar::SetDirection(Direction direction)
{
    m_direction = direction;
    UpdateVisuals();
}

float Scrollbar::Value() const
{
    float value = std::clamp(m_value, 0.0f, 1.0f);
    // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25. Counts of 0 and 1 leave the value
    // continuous, and skipping 1 also avoids dividing by zero.
    if (m_numberOfSteps > 1)
        value = std::round(value * static_cast<float>(m_numberOfSteps - 1)) /
                static_cast<float>(m_numberOfSteps - 1);
    return value;
}

void Scrollbar::SetValue(float value)
{
    Set(value, true);
}
void Scrollbar::SetValueWithoutNotify(float value)
{
    Set(value, false);
}

void Scrollbar::SetSize(float size)
{
    m_size = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int32_t steps)
{
    m_numberOfSteps = std::max(0, steps);
    Set(m_value, true);
}

void Scrollbar::Set(float value, bool notify)
{
    // Compares the stepped values, not the raw ones, so a drag that stays within one step notifies
    // nobody. The handle is placed before the listeners run, so they see it in its new position.
    const float before = Value();
    m_value = std::clamp(value, 0.0f, 1.0f);
    const float after = Value();
    UpdateVisuals();
    if (notify && after != before)
    {
        m_valueChanged.Send(after);
        m_onValueChanged.Invoke();
    }
}

void Scrollbar::UpdateVisuals()
{
    RectTransform* handle = m_handleRect.Get();
    if (!handle)
        return;
    const int axis = Axis();
    // The handle can only move over the part of the bar it doesn't cover. Value 0.25 with size 0.2
    // gives movement 0.2: anchors 0.2 to 0.4, or 0.6 to 0.8 when reversed. The other axis keeps 0
    // to 1 and so spans the parent.
    const float movement = Value() * (1.0f - m_size);
    Vec2 anchorMin(0.0f), anchorMax(1.0f);
    if (Reversed())
    {
        anchorMin[axis] = 1.0f - movement - m_size;
        anchorMax[axis] = 1.0f - movement;
    }
    else
    {
        anchorMin[axis] = movement;
        anchorMax[axis] = movement + m_size;
    }
    handle->SetAnchorMin(anchorMin);
    handle->SetAnchorMax(anchorMax);
}

void Scrollbar::OnEnable()
{
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::UpdateDrag(Vec2 screenPoint)
{
    RectTransform* handle = m_handleRect.Get();
    auto* container = handle ? dynamic_cast<RectTransform*>(handle->Parent()) : nullptr;
    if (!container)
        return;
    const Vec2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*container, screenPoint);
    const Rect area = container->GetRect();
    const int axis = Axis();
    // The handle's centre goes where the pointer is (less where it was grabbed); its centre runs
    // from half a handle in from one end to half a handle in from the other.
    const float length = area.Size()[axis];
    const float travel = length * (1.0f - m_size);
    // A handle filling the bar has nowhere to go, and the division below needs a travel above
    // zero.
    if (travel <= 0.0f)
        return;
    const float centre = local[axis] - m_offset[axis];
    // Inverse of the placement in UpdateVisuals: with length 100, size 0.2, area starting at 0 and
    // centre 50, (50 - 0 - 10) / 80 = 0.5. Pointers beyond the ends give values outside 0..1,
    // which Set clamps.
    const float value = (centre - area.Min()[axis] - length * m_size * 0.5f) / travel;
    Set(Reversed() ? 1.0f - value : value, true);
}

void Scrollbar::OnPointerDown(PointerEventData& data)
{
    Selectable::OnPointerDown(data);
    if (!IsInteractable())
        return;
    // A press beside the handle jumps it there; a press on it keeps where it was grabbed.
    RectTransform* handle = m_handleRect.Get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, data.position))
    {
        const Vec2 inHandle =
            RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, data.position);
        m_offset = inHandle - handle->GetRect().Center();
    }
    else
    {
        // Clears the offset of an earlier grab first, since UpdateDrag subtracts it; the handle
        // then centres on the pointer.
        m_offset = Vec2(0.0f);
        UpdateDrag(data.position);
    }
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data)
{
    data.useDragThreshold = false;
}

// Nothing to prepare, because OnPointerDown has already set the offset.
void Scrollbar::OnBeginDrag(PointerEventData& data) {}

void Scrollbar::OnDrag(PointerEventData& data)
{
    if (IsActiveAndEnabled() && IsInteractable())
        UpdateDrag(data.position);
}
} // namespace Engine
