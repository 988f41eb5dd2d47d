#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/ui/UISystem.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class GameObject;

// What a UI event handler is told. Handlers may mark it used.
class BaseEventData
{
public:
    virtual ~BaseEventData() = default;
    bool used = false;
    void Use() { used = true; }
};

// One pointer (finger i, the mouse being finger 0) as the event system tracks it between frames.
class PointerEventData : public BaseEventData
{
public:
    int32_t pointerId = 0;
    Vec2 position{0.0f};      // screen pixels, origin bottom-left
    Vec2 delta{0.0f};         // motion since the last frame
    Vec2 pressPosition{0.0f}; // where the press began
    Vec2 scrollDelta{0.0f};   // wheel steps this frame (y up)
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<Engine::GameObject> pointerEnter;    // the object the pointer is over
    Ref<Engine::GameObject> pointerPress;    // the object that took the press (down or click handler)
    Ref<Engine::GameObject> rawPointerPress; // the object hit by the press, handler or not
    Ref<Engine::GameObject> lastPress;
    Ref<Engine::GameObject> pointerDrag; // the object that takes the drag
    std::vector<Ref<Engine::GameObject>> hovered;
    float clickTime = 0.0f;
    int32_t clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool pressed = false; // the pointer is down

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
    bool IsScrolling() const { return scrollDelta.x != 0.0f || scrollDelta.y != 0.0f; }
};
} // namespace Engine
