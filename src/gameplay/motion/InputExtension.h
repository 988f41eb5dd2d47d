#pragma once
#include "engine/math/Types.h"

// Pointer positions in screen-independent units.
class InputExtension
{
public:
    // The pointer position divided by the screen width on both axes (units of screen widths).
    static Engine::Vec3 UnescaledMousePosition();
};
