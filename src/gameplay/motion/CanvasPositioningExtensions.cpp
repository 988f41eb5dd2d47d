/*
 * Turns viewport, world and screen points into positions measured from the centre of a canvas.
 * World and screen points are first brought to viewport form, 0 to 1 across the picture, and then
 * share one conversion that scales by the canvas's current size.
 */
#include "gameplay/motion/CanvasPositioningExtensions.h"

#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

Engine::Vec3 CanvasPositioningExtensions::ViewportToCanvasPosition(const Engine::Canvas& canvas,
                                                                   Engine::Vec3 viewportPosition)
{
    const Engine::Vec2 size = canvas.GetRectTransform().GetRect().Size();
    // On an 800 by 600 canvas, viewport (0.75, 0.5) becomes (200, 0). Points outside 0..1 are not
    // limited and land beyond the canvas edge.
    return {(viewportPosition.x - 0.5f) * size.x, (viewportPosition.y - 0.5f) * size.y, 0.0f};
}

Engine::Vec3 CanvasPositioningExtensions::WorldToCanvasPosition(const Engine::Canvas& canvas,
                                                                Engine::Vec3 worldPosition,
                                                                const Engine::Camera* camera)
{
    Engine::Ref<Engine::Camera> main;
    if (camera == nullptr)
    {
        // Looked up only when the caller gave no camera, so an explicit one works without any main
        // camera.
        main = Engine::Camera::Main();
        camera = main.Get();
        if (camera == nullptr)
            throw Engine::NullReferenceError("CanvasPositioningExtensions.WorldToCanvasPosition: no camera "
                                             "sees the world; nothing is placed");
    }
    return ViewportToCanvasPosition(canvas, camera->WorldToViewportPoint(worldPosition));
}

Engine::Vec3 CanvasPositioningExtensions::ScreenToCanvasPosition(const Engine::Canvas& canvas,
                                                                 Engine::Vec3 screenPosition)
{
    const Engine::Vec2 screen = Engine::Application::GetPlatform().ScreenSize();
    return ViewportToCanvasPosition(canvas, {screenPosition.x / screen.x, screenPosition.y / screen.y, 0.0f});
}
