/*
 * Holds the shared input state, created on first use, and scales its pointer motion into axis
 * values.
 */
#include "engine/input/Input.h"

#include <stdexcept>

namespace Engine
{
InputState& Input::State()
{
    static InputState state;
    return state;
}

float Input::GetAxis(std::string_view axisName)
{
    // A move of 30 pixels gives about 3.
    if (axisName == "Mouse X")
        return State().PointerDelta().x * MOUSE_AXIS_SCALE;
    if (axisName == "Mouse Y")
        return State().PointerDelta().y * MOUSE_AXIS_SCALE;
    throw std::invalid_argument("Input Axis " + std::string(axisName) + " is not setup");
}
} // namespace Engine
