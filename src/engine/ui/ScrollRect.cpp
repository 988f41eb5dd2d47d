/*
 * Moves a content rectangle behind a viewport in response to drags, the wheel, scrollbars and
 * code. Input handlers move the content at once, while LateUpdate adds the motion over time (glide
 * and spring back), then updates the scrollbars and tells listeners if anything changed. The
 * shared state is the pair of view and content bounds, both in the viewport's local space;
 * UpdateBounds must run before CalculateOffset or the normalized position math reads them.
 * Velocity is measured during a drag and spent after it.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/time/Time.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine
{
RectTransform* ScrollRect::Viewport() const
{
    if (RectTransform* viewport = m_viewport.Get())
        return viewport;
    return dynamic_cast<RectTransform*>(&Transform());
}

// The bar being listened to is tracked apart from the assigned one, so the old listener is removed
// before a new one is added and repeated calls don't register twice. While disabled only the
// assignment is kept, and OnEnable subscribes later.
void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar)
{
    if (Scrollbar* old = m_listeningHorizontal.Get())
        old->OnValueChanged().Remove({this, &ScrollRect::OnHorizontalScrollbar});
    m_horizontalScrollbar = Ref<Scrollbar>(scrollbar);
    m_listeningHorizontal = {};
    m_hasPrev = false; // the next LateUpdate sizes and places the new bar
    if (scrollbar && IsActiveAndEnabled())
    {
        scrollbar->OnValueChanged().Add({this, &ScrollRect::OnHorizontalScrollbar});
        m_listeningHorizontal = m_horizontalScrollbar;
    }
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar)
{
    if (Scrollbar* old = m_listeningVertical.Get())
        old->OnValueChanged().Remove({this, &ScrollRect::OnVerticalScrollbar});
    m_verticalScrollbar = Ref<Scrollbar>(scrollbar);
    m_listeningVertical = {};
    m_hasPrev = false;
    if (scrollbar && IsActiveAndEnabled())
    {
        scrollbar->OnValueChanged().Add({this, &ScrollRect::OnVerticalScrollbar});
        m_listeningVertical = m_verticalScrollbar;
    }
}

// Passing each bar back to its own setter subscribes to it now that the component is enabled.
void ScrollRect::OnEnable()
{
    SetHorizontalScrollbar(m_horizontalScrollbar.Get());
    SetVerticalScrollbar(m_verticalScrollbar.Get());
    m_hasPrev = false;
}

// The assigned bars stay, so enabling again can reconnect them. Clearing the drag flag makes
// OnDrag ignore the rest of a drag in progress until a new OnBeginDrag.
void ScrollRect::OnDisable()
{
    if (Scrollbar* old = m_listeningHorizontal.Get())
        old->OnValueChanged().Remove({this, &ScrollRect::OnHorizontalScrollbar});
    if (Scrollbar* old = m_listeningVertical.Get())
        old->OnValueChanged().Remove({this, &ScrollRect::OnVerticalScrollbar});
    m_listeningHorizontal = m_listeningVertical = {};
    m_dragging = false;
    m_scrolling = false;
    m_velocity = Vec2(0.0f);
}

// Damps an overshoot so that it grows ever more slowly and never reaches the view size. In a view
// of 100, an overshoot of 100 becomes about 35.5: (1 - 1 / 1.55) * 100. The sign of the input is
// kept.
float ScrollRect::RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0.0f)
        return 0.0f;
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

void ScrollRect::UpdateBounds()
{
    RectTransform* view = Viewport();
    RectTransform* content = m_content.Get();
    if (!view)
        return;
    const Rect viewRect = view->GetRect();
    m_viewBounds = {viewRect.Min(), viewRect.Max()};
    if (!content)
    {
        m_contentBounds = {};
        return;
    }
    // The content's corners in the viewport's space.
    Vec3 corners[4];
    // Going through world space and back takes in any scale, rotation or parents between content
    // and viewport.
    content->GetWorldCorners(corners);
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec3& corner : corners)
    {
        const Vec2 p(view->InverseTransformPoint(corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Bounds bounds{lo, hi};
    // Content smaller than the view counts as view-sized, placed by its pivot.
    const Vec2 excess = m_viewBounds.Size() - bounds.Size();
    const Vec2 pivot = content->Pivot();
    Vec2 center = bounds.Center();
    Vec2 size = bounds.Size();
    for (int axis = 0; axis < 2; ++axis)
        if (excess[axis] > 0.0f)
        {
            // Example: a view from -100 to 0 and content from -40 to 0 with pivot 1 leave an
            // excess of 60. The center moves from -20 to -50 and the size becomes 100, so the
            // content counts as filling the view and sits at its top without being pulled.
            center[axis] -= excess[axis] * (pivot[axis] - 0.5f);
            size[axis] = m_viewBounds.Size()[axis];
        }
    m_contentBounds = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the correction that would close the gap between content and view if the content first
// moved by `delta`; zero means no gap. A view from 0 to 100 and content from 20 to 320 give -20.
// Since the content counts as at least view-sized, gaps can't open at both ends of an axis, apart
// from the small tolerance that absorbs rounding.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const
{
    Vec2 offset(0.0f);
    if (m_movementType == MovementType::Unrestricted)
        return offset;
    const Vec2 min = m_contentBounds.min + delta;
    const Vec2 max = m_contentBounds.max + delta;
    if (m_horizontal)
    {
        const float maxOffset = m_viewBounds.max.x - max.x;
        const float minOffset = m_viewBounds.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (m_vertical)
    {
        const float maxOffset = m_viewBounds.max.y - max.y;
        const float minOffset = m_viewBounds.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// An axis that isn't scrollable keeps its current position here, so callers may pass both. The
// bounds are refreshed after a move because they describe the old place.
void ScrollRect::SetContentAnchoredPosition(Vec2 position)
{
    RectTransform* content = m_content.Get();
    if (!content)
        return;
    if (!m_horizontal)
        position.x = content->AnchoredPosition().x;
    if (!m_vertical)
        position.y = content->AnchoredPosition().y;
    if (position != content->AnchoredPosition())
    {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

// Stops a running glide before the drag itself begins.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&)
{
    m_velocity = Vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& data)
{
    RectTransform* view = Viewport();
    if (!IsActiveAndEnabled() || !view || !m_content)
        return;
    UpdateBounds();
    // The cursor is kept in the viewport's space, which stays put while the content moves under
    // the finger.
    m_pointerStartLocalCursor =
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position);
    m_contentStartPosition = m_content->AnchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data)
{
    RectTransform* view = Viewport();
    if (!m_dragging || !IsActiveAndEnabled() || !view || !m_content)
        return;
    const Vec2 cursor = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position);
    UpdateBounds();
    // Measured from the start of the drag, not from the last event, so rounding and damping don't
    // add up.
    Vec2 position = m_contentStartPosition + (cursor - m_pointerStartLocalCursor);
    // Past an end the content follows the finger less and less (a rubber band).
    const Vec2 offset = CalculateOffset(position - m_content->AnchoredPosition());
    // This puts the content exactly at the end; the elastic branch then gives back the damped part
    // of the overshoot. Dragged 100 past the end of a view of 100, it rests about 35.5 past.
    position += offset;
    if (m_movementType == MovementType::Elastic)
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f)
                position[axis] -= RubberDelta(offset[axis], m_viewBounds.Size()[axis]);
    SetContentAnchoredPosition(position);
}

// The velocity is left alone, so that LateUpdate can carry the content on from it.
void ScrollRect::OnEndDrag(PointerEventData&)
{
    m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data)
{
    if (!IsActiveAndEnabled() || !m_content)
        return;
    UpdateBounds();
    Vec2 delta = data.scrollDelta;
    // Wheel up shows what is above: the content moves down.
    delta.y *= -1.0f;
    // With one scrollable axis the stronger wheel direction drives it, so a sideways wheel still
    // scrolls a vertical list: x 3 and y -1 become y 3.
    if (m_vertical && !m_horizontal)
    {
        if (std::abs(delta.x) > std::abs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (m_horizontal && !m_vertical)
    {
        if (std::abs(delta.y) > std::abs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    if (data.IsScrolling())
        m_scrolling = true;
    Vec2 position = m_content->AnchoredPosition() + delta * m_scrollSensitivity;
    // Clamped content is corrected before it moves, so the wheel can't push it past an end.
    // Elastic content may pass it and is brought back by LateUpdate.
    if (m_movementType == MovementType::Clamped)
        position += CalculateOffset(position - m_content->AnchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate()
{
    RectTransform* content = m_content.Get();
    if (!content)
        return;
    // Rows added this frame must be laid out before the bounds are read.
    if (LayoutRebuilder::Internal_HasPending())
        LayoutRebuilder::Internal_RebuildPending();
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    Vec2 offset = CalculateOffset(Vec2(0.0f));
    // A frame without elapsed time moves nothing and would divide by zero below, but the
    // scrollbars and listeners are still served.
    if (dt > 0.0f)
    {
        if (!m_dragging && (offset != Vec2(0.0f) || m_velocity != Vec2(0.0f)))
        {
            Vec2 position = content->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis)
            {
                if (m_movementType == MovementType::Elastic && offset[axis] != 0.0f)
                {
                    // A spring back to the end, critically damped over the elasticity.
                    float speed = m_velocity[axis];
                    // Wheel steps soften the spring for this frame, so that it doesn't fight the
                    // wheel so hard at an end.
                    const float smoothTime = m_scrolling ? m_elasticity * 3.0f : m_elasticity;
                    position[axis] = Math::SmoothDamp(content->AnchoredPosition()[axis],
                                                      content->AnchoredPosition()[axis] + offset[axis], speed,
                                                      smoothTime, std::numeric_limits<float>::infinity(), dt);
                    // Speeds below one unit per second count as rest; otherwise the tail of the
                    // motion would keep this branch running.
                    if (std::abs(speed) < 1.0f)
                        speed = 0.0f;
                    m_velocity[axis] = speed;
                }
                else if (m_inertia)
                {
                    // The rate is the share of speed left after one second, and raising it to dt
                    // makes the slowdown independent of the frame rate. At a rate of 0.25, half
                    // the speed is left after half a second.
                    m_velocity[axis] *= std::pow(m_decelerationRate, dt);
                    if (std::abs(m_velocity[axis]) < 1.0f)
                        m_velocity[axis] = 0.0f;
                    position[axis] += m_velocity[axis] * dt;
                }
                else
                    m_velocity[axis] = 0.0f;
            }
            if (m_movementType == MovementType::Clamped)
            {
                // Glide may have carried the position past an end, so it is corrected before it is
                // applied. The scrollbars below then get this offset instead of the earlier one.
                offset = CalculateOffset(position - content->AnchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (m_dragging && m_inertia)
        {
            const Vec2 velocity = (content->AnchoredPosition() - m_prevPosition) / dt;
            // Blends towards the measured speed so that one jerky frame doesn't decide the throw:
            // a frame of 0.05 s moves it halfway, one of 0.1 s or longer replaces it.
            m_velocity = m_velocity + (velocity - m_velocity) * std::min(1.0f, dt * 10.0f);
        }
    }
    // Comparing with the last reported state catches changes from any source, including resized
    // content or a moved viewport, and keeps listeners quiet while nothing moves.
    if (!m_hasPrev || m_viewBounds.min != m_prevViewBounds.min || m_viewBounds.max != m_prevViewBounds.max ||
        m_contentBounds.min != m_prevContentBounds.min || m_contentBounds.max != m_prevContentBounds.max ||
        content->AnchoredPosition() != m_prevPosition)
    {
        UpdateScrollbars(offset);
        const Vec2 normalized = NormalizedPosition();
        m_valueChanged.Send(normalized);
        m_onValueChanged.Invoke();
        m_prevPosition = content->AnchoredPosition();
        m_prevViewBounds = m_viewBounds;
        m_prevContentBounds = m_contentBounds;
        m_hasPrev = true;
    }
    m_scrolling = false;
}

// The handle shows the visible share of the content and shrinks while overshooting: a view of 100
// over content of 300 gives 0.33, and an overshoot of 30 lowers it to 0.23. Values are written
// without notifying, so they don't come back through the listeners as new scroll requests.
void ScrollRect::UpdateScrollbars(Vec2 offset)
{
    if (Scrollbar* bar = m_horizontalScrollbar.Get())
    {
        const float size =
            m_contentBounds.Size().x > 0.0f
                ? std::clamp((m_viewBounds.Size().x - std::abs(offset.x)) / m_contentBounds.Size().x, 0.0f,
                             1.0f)
                : 1.0f;
        bar->SetSize(size);
        bar->SetValueWithoutNotify(NormalizedPosition().x);
    }
    if (Scrollbar* bar = m_verticalScrollbar.Get())
    {
        const float size =
            m_contentBounds.Size().y > 0.0f
                ? std::clamp((m_viewBounds.Size().y - std::abs(offset.y)) / m_contentBounds.Size().y, 0.0f,
                             1.0f)
                : 1.0f;
        bar->SetSize(size);
        bar->SetValueWithoutNotify(NormalizedPosition().y);
    }
}

// 0 means the left or bottom ends of content and view meet, 1 the right or top ends. A view from 0
// to 100 over content from -150 to 150 hides 200 and gives 0.75. Overshoot gives values outside 0
// to 1.
Vec2 ScrollRect::NormalizedPosition()
{
    UpdateBounds();
    Vec2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis)
    {
        const float hidden = m_contentBounds.Size()[axis] - m_viewBounds.Size()[axis];
        // With nothing hidden the division would be by about zero, so the answer is just one end
        // or the other.
        if (hidden <= 0.001f)
            out[axis] = m_viewBounds.min[axis] > m_contentBounds.min[axis] ? 1.0f : 0.0f;
        else
            out[axis] = (m_viewBounds.min[axis] - m_contentBounds.min[axis]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 position)
{
    SetNormalizedAxis(position.x, 0);
    SetNormalizedAxis(position.y, 1);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value)
{
    SetNormalizedAxis(value, 0);
}
void ScrollRect::SetVerticalNormalizedPosition(float value)
{
    SetNormalizedAxis(value, 1);
}

// Inverts NormalizedPosition: with a view starting at 0 and 200 hidden, 0.25 puts the content's
// start at -50, so content starting at -150 moves by 100. Pending layout is rebuilt first, since
// the hidden length depends on the content's final size.
void ScrollRect::SetNormalizedAxis(float value, int axis)
{
    RectTransform* content = m_content.Get();
    if (!content)
        return;
    if (LayoutRebuilder::Internal_HasPending())
        LayoutRebuilder::Internal_RebuildPending();
    UpdateBounds();
    const float hidden = m_contentBounds.Size()[axis] - m_viewBounds.Size()[axis];
    const float contentMin = m_viewBounds.min[axis] - value * hidden;
    Vec3 local = content->LocalPosition();
    const float target = local[axis] + contentMin - m_contentBounds.min[axis];
    if (std::abs(local[axis] - target) > 0.01f)
    {
        local[axis] = target;
        // Setting the local position makes the content derive its anchored position anew. This
        // path skips SetContentAnchoredPosition, so it also moves an axis that isn't scrollable.
        content->SetLocalPosition(local);
        // Any glide left on this axis would carry the content away from the requested place.
        m_velocity[axis] = 0.0f;
        UpdateBounds();
    }
}
} // namespace Engine
