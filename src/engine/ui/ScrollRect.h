#pragma once
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/PersistentEvent.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"

namespace Engine
{
// A viewport showing part of a larger content rectangle that a drag or the wheel moves. Elastic
// movement lets the content go past its ends while dragged and springs it back (the elasticity is
// the spring's smoothing time); clamped stops at the ends. With inertia the content keeps moving
// after a drag and slows down by the deceleration rate each second. Put a RectMask2D on the viewport
// to clip the content to it.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler
{
    ENGINE_TYPE(Engine::ScrollRect, Engine::Behaviour)

public:
    enum class MovementType
    {
        Unrestricted,
        Elastic,
        Clamped
    };

    RectTransform* Content() const { return m_content.Get(); }
    void SetContent(RectTransform* content) { m_content = Ref<RectTransform>(content); }
    // The viewport: the set one, else this object's rectangle.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { m_viewport = Ref<RectTransform>(viewport); }
    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool vertical) { m_vertical = vertical; }
    MovementType GetMovementType() const { return m_movementType; }
    void SetMovementType(MovementType type) { m_movementType = type; }
    float Elasticity() const { return m_elasticity; }
    void SetElasticity(float elasticity) { m_elasticity = elasticity; }
    bool Inertia() const { return m_inertia; }
    void SetInertia(bool inertia) { m_inertia = inertia; }
    float DecelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float rate) { m_decelerationRate = rate; }
    // Units the content moves per wheel step.
    float ScrollSensitivity() const { return m_scrollSensitivity; }
    void SetScrollSensitivity(float sensitivity) { m_scrollSensitivity = sensitivity; }
    Scrollbar* HorizontalScrollbar() const { return m_horizontalScrollbar.Get(); }
    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    Scrollbar* VerticalScrollbar() const { return m_verticalScrollbar.Get(); }
    void SetVerticalScrollbar(Scrollbar* scrollbar);

    Vec2 Velocity() const { return m_velocity; }
    void SetVelocity(Vec2 velocity) { m_velocity = velocity; }
    // 0 at the left / bottom end, 1 at the right / top end.
    Vec2 NormalizedPosition();
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);
    void StopMovement() { m_velocity = Vec2(0.0f); }
    bool IsDragging() const { return m_dragging; }

    Event<Vec2>& OnValueChanged() { return m_valueChanged; }
    PersistentEvent& OnValueChangedCalls() { return m_onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds
    {
        Vec2 min{0.0f}, max{0.0f};
        Vec2 Size() const { return max - min; }
        Vec2 Center() const { return (min + max) * 0.5f; }
    };

    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    void SetNormalizedAxis(float value, int axis);
    void UpdateScrollbars(Vec2 offset);
    void OnHorizontalScrollbar(float value) { SetNormalizedAxis(value, 0); }
    void OnVerticalScrollbar(float value) { SetNormalizedAxis(value, 1); }
    static float RubberDelta(float overStretching, float viewSize);

    Ref<RectTransform> m_content;                        // designer-set
    bool m_horizontal = true;                            // designer-set
    bool m_vertical = true;                              // designer-set
    MovementType m_movementType = MovementType::Elastic; // designer-set
    float m_elasticity = 0.1f;                           // designer-set
    bool m_inertia = true;                               // designer-set
    float m_decelerationRate = 0.135f;                   // designer-set
    float m_scrollSensitivity = 1.0f;                    // designer-set
    Ref<RectTransform> m_viewport;                       // designer-set
    Ref<Scrollbar> m_horizontalScrollbar;                // designer-set
    Ref<Scrollbar> m_verticalScrollbar;                  // designer-set
    PersistentEvent m_onValueChanged;                    // designer-set

    Event<Vec2> m_valueChanged;
    Vec2 m_velocity{0.0f};
    Vec2 m_pointerStartLocalCursor{0.0f};
    Vec2 m_contentStartPosition{0.0f};
    Vec2 m_prevPosition{0.0f};
    Bounds m_viewBounds, m_contentBounds, m_prevViewBounds, m_prevContentBounds;
    bool m_dragging = false;
    bool m_scrolling = false;
    bool m_hasPrev = false;
    Ref<Scrollbar> m_listeningHorizontal, m_listeningVertical;

public:
    ENGINE_FIELDS(m_content, m_horizontal, m_vertical, m_movementType, m_elasticity, m_inertia,
                  m_decelerationRate, m_scrollSensitivity, m_viewport, m_horizontalScrollbar,
                  m_verticalScrollbar, m_onValueChanged)
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::ScrollRect::MovementType, "Unrestricted", "Elastic", "Clamped")
