#pragma once
#include "engine/math/Types.h"

namespace Engine
{
class Camera;
class Canvas;
} // namespace Engine

// Positions on a canvas, relative to its centre, from viewport, world and screen points.
class CanvasPositioningExtensions
{
public:
    // (viewport - (0.5, 0.5)) times the canvas's size, Z 0.
    static Engine::Vec3 ViewportToCanvasPosition(const Engine::Canvas& canvas, Engine::Vec3 viewportPosition);
    // The viewport point of worldPosition seen by camera (the main camera when none), converted as
    // above. Engine::NullReferenceError when there is no camera at all.
    static Engine::Vec3 WorldToCanvasPosition(const Engine::Canvas& canvas, Engine::Vec3 worldPosition,
                                              const Engine::Camera* camera = nullptr);
    // (x / screen width, y / screen height) converted as above.
    static Engine::Vec3 ScreenToCanvasPosition(const Engine::Canvas& canvas, Engine::Vec3 screenPosition);
};
