#pragma once
#include "engine/math/Color.h"

namespace Engine
{
// Scene-wide lighting: the ambient light every lit surface gets on top of the sun.
class RenderSettings
{
public:
    static Color AmbientLight();
    static void SetAmbientLight(Color color);
    // Back to the defaults (a new scene, a test).
    static void Reset();
};
} // namespace Engine
