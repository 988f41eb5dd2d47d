/*
 * Shrinks the camera's rectangle once, at start, to the largest centred area with the target
 * aspect; later changes of screen size are not followed.
 */
#include "gameplay/motion/CameraAutoFit.h"

#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"

namespace PXGameplay
{
void CameraAutoFit::Start()
{
    Engine::Camera* camera = GetComponent<Engine::Camera>();
    if (camera == nullptr)
        throw Engine::NullReferenceError("CameraAutoFit on \"" + GameObject().Name() +
                                         "\": the object has no camera; its picture is not fitted");
    const Engine::Vec2 screen = Engine::Application::GetPlatform().ScreenSize();
    const float a = (screen.x / screen.y) / TARGET_ASPECT;
    // A 1000 by 2000 screen gives a = 0.5 / 0.561 = 0.891: full width, 0.891 of the height, and
    // bars of 0.054.
    if (a < 1.0f)
        camera->SetRect({0.0f, (1.0f - a) / 2.0f, 1.0f, a});
    else
        camera->SetRect({(1.0f - 1.0f / a) / 2.0f, 0.0f, 1.0f / a, 1.0f});
}
} // namespace PXGameplay
