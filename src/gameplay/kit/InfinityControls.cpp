/*
 * Samples the pointer once per rendered frame and applies the result in the physics step. Update
 * keeps the press point and reduces the drag to a direction of length one or zero in
 * m_directionVec, and FixedUpdate passes that to MoveInDirection, which pushes and optionally
 * turns the body. How far the pointer was dragged therefore has no effect on the force.
 */
#include "gameplay/kit/InfinityControls.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Screen.h"

#include <glm/geometric.hpp>

void InfinityControls::Awake()
{
    m_body = GetComponent<Engine::Rigidbody>();
    m_camera = Engine::Camera::Main();
}

Engine::Vec3 InfinityControls::ViewportPoint(Engine::Vec3 screen) const
{
    if (const Engine::Camera* camera = m_camera.Get())
        return camera->ScreenToViewportPoint(screen);
    // Without a camera the whole screen is the viewport.
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    return {width > 0.0f ? screen.x / width : 0.0f, height > 0.0f ? screen.y / height : 0.0f, 0.0f};
}

void InfinityControls::Update()
{
    const Engine::Vec3 point = ViewportPoint(Engine::Input::MousePosition());
    if (Engine::Input::GetMouseButtonDown(0))
        m_initialMousePress = point;
    if (!Engine::Input::GetMouseButton(0))
    {
        // Clearing the direction on release ends the push; otherwise FixedUpdate would go on
        // applying the last drag.
        m_directionVec = Engine::Vec3{0.0f};
        return;
    }
    // Both points are in viewport units, so the aspect ratio shapes the direction: without a
    // camera, 100 by 100 pixels on a 1000 by 2000 screen is a drag of (0.1, 0.05), which leans
    // towards X.
    const Engine::Vec2 drag(point.x - m_initialMousePress.x, point.y - m_initialMousePress.y);
    const float length = glm::length(drag);
    // No drag yet has no direction (rather than a division by zero).
    const Engine::Vec2 d = length > 0.0f ? drag / length : Engine::Vec2{0.0f};
    m_directionVec = Engine::Vec3(d.x, 0.0f, d.y);
}

void InfinityControls::FixedUpdate()
{
    MoveInDirection(m_directionVec);
}

void InfinityControls::MoveInDirection(Engine::Vec3 dir)
{
    Engine::Rigidbody* body = m_body.Get();
    if (!body || dir == Engine::Vec3{0.0f})
        return;
    // The enum values double as the factor, 1 or -1, so force and facing flip together.
    const float sign = static_cast<float>(static_cast<int32_t>(m_direction));
    body->AddForce(dir * m_speed * sign * Engine::Time::FixedDeltaTime());
    if (m_setLookAt)
    {
        const Engine::Vec3 facing(dir.x * sign, 0.0f, dir.z * sign);
        // This method is public, and a caller's purely vertical direction leaves no horizontal
        // facing to normalize.
        if (glm::length(facing) > 0.0f)
        {
            const Engine::Quat target = Engine::Math::LookRotation(glm::normalize(facing));
            // m_rotationLerp is the share of the remaining turn asked for per physics step, so the
            // turn slows as it nears the target.
            body->MoveRotation(Engine::Math::Slerp(body->Rotation(), target, m_rotationLerp));
        }
    }
}
