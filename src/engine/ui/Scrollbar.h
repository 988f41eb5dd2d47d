#pragma once
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/PersistentEvent.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Engine
{
// A bar with a handle: value 0..1 places the handle along the bar, size 0..1 is the handle's share
// of it. Dragging the handle (or pressing the bar beside it) changes the value while interactable.
class Scrollbar : public Selectable,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler
{
    ENGINE_TYPE(Engine::Scrollbar, Engine::Selectable)

public:
    enum class Direction
    {
        LeftToRight,
        RightToLeft,
        BottomToTop,
        TopToBottom
    };

    RectTransform* HandleRect() const { return m_handleRect.Get(); }
    void SetHandleRect(RectTransform* handle);
    Direction GetDirection() const { return m_direction; }
    void SetDirection(Direction direction);
    float Value() const;
    // Clamped to 0..1 (and to the steps, when there are steps); tells the listeners when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float Size() const { return m_size; }
    void SetSize(float size);
    int32_t NumberOfSteps() const { return m_numberOfSteps; }
    void SetNumberOfSteps(int32_t steps);

    Event<float>& OnValueChanged() { return m_valueChanged; }
    PersistentEvent& OnValueChangedCalls() { return m_onValueChanged; }

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnRectTransformDimensionsChange() override { UpdateVisuals(); }

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    int Axis() const
    {
        return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1;
    }
    bool Reversed() const
    {
        return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
    }
    void UpdateDrag(Vec2 screenPoint);

    Ref<RectTransform> m_handleRect;                // designer-set
    Direction m_direction = Direction::LeftToRight; // designer-set
    float m_value = 0.0f;                           // designer-set
    float m_size = 0.2f;                            // designer-set
    int32_t m_numberOfSteps = 0;                    // designer-set
    PersistentEvent m_onValueChanged;               // designer-set
    Event<float> m_valueChanged;
    Vec2 m_offset{0.0f}; // where the handle was grabbed, relative to its centre

public:
    ENGINE_FIELDS(m_handleRect, m_direction, m_value, m_size, m_numberOfSteps, m_onValueChanged)
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::Scrollbar::Direction, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")
