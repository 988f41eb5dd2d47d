#pragma once
#include "engine/input/InputState.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{
// The game's read-only view of this frame's input. Button i is finger i on a touch screen (the left mouse
// button is finger 0). The frame loop feeds State() before the frame's updates run.
class Input
{
public:
    // Pointer motion in pixels times this is the value of the "Mouse X" and "Mouse Y" axes.
    static constexpr float MOUSE_AXIS_SCALE = 0.1f;
    static constexpr int32_t MAX_FINGERS = InputState::MAX_FINGERS;

    // Went down this frame / came up this frame / is held. False for a button outside 0..MAX_FINGERS-1.
    static bool GetMouseButtonDown(int32_t button) { return State().ButtonDown(button); }
    static bool GetMouseButtonUp(int32_t button) { return State().ButtonUp(button); }
    static bool GetMouseButton(int32_t button) { return State().ButtonHeld(button); }

    // Pixels, origin bottom-left, z 0.
    static Vec3 MousePosition()
    {
        const Vec2 p = State().PointerPosition();
        return Vec3(p.x, p.y, 0.0f);
    }
    static Vec2 MouseScrollDelta() { return State().ScrollDelta(); }

    // "Mouse X" or "Mouse Y"; any other name throws std::invalid_argument.
    static float GetAxis(std::string_view axisName);
    // The mouse axes are not smoothed, so this is the same as GetAxis.
    static float GetAxisRaw(std::string_view axisName) { return GetAxis(axisName); }

    static int32_t TouchCount() { return State().TouchCount(); }
    // Text typed this frame (UTF-8).
    static const std::string& InputString() { return State().Text(); }
    static bool AnyKey() { return State().AnyKey(); }
    // The system back notice (Android back, Escape on a desktop) arrived this frame.
    static bool BackPressedThisFrame() { return State().BackPressed(); }

    // The one state the engine's frame loop feeds.
    static InputState& State();
};
} // namespace Engine
