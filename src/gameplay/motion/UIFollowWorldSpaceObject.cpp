/*
 * Projects a world object's position onto a canvas and writes the result to this element's local
 * position. Start fills in a missing canvas before the first placement. Update repeats the
 * placement while following is on; with it off the element stays where it was last put.
 */
#include "gameplay/motion/UIFollowWorldSpaceObject.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "gameplay/motion/CanvasPositioningExtensions.h"
#include "user_interface/ScreenManager.h"

void UIFollowWorldSpaceObject::Start()
{
    if (!m_canvas)
        if (Engine::Ref<PXUserInterface::ScreenManager> screens = PXUserInterface::ScreenManager::Instance())
            m_canvas = screens->GetCanvas();
    Place();
}

void UIFollowWorldSpaceObject::Update()
{
    if (m_follow)
        Place();
}

void UIFollowWorldSpaceObject::Place()
{
    const Engine::Transform* target = m_followTarget.Get();
    const Engine::Canvas* canvas = m_canvas.Get();
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    // Without a camera nothing in the world is seen, so there is no place to follow.
    if (!target || !canvas || !camera)
        return;
    const Engine::Vec3 onCanvas =
        CanvasPositioningExtensions::WorldToCanvasPosition(*canvas, target->Position(), camera.Get());
    // Local z is always written as 0, so the target's depth never moves the element off its
    // parent's plane.
    Transform().SetLocalPosition({onCanvas.x + m_offset.x, onCanvas.y + m_offset.y, 0.0f});
}
