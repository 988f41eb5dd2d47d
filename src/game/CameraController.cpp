/*
 * Keeps a target position, rotation and field of view, and moves the camera part of the way there
 * every frame. SetCameraView only replaces the targets, so a view change in the middle of a glide
 * bends the motion instead of jumping.
 */
#include "game/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/GameplayEvents.h"

void CameraController::Awake()
{
    GameplayEvents::UpdateCameraView.Add(Engine::IntDelegate{this, &CameraController::SetCameraView});
    m_camera = GameObject().GetComponent<Engine::Camera>();
    SetCameraView(INITIAL_VIEW);
}

void CameraController::OnDestroy()
{
    // The event outlives this object, so the same object and method pair added in Awake has to be
    // taken off again.
    GameplayEvents::UpdateCameraView.Remove(Engine::IntDelegate{this, &CameraController::SetCameraView});
}

void CameraController::SetCameraView(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_views.size()))
        return;
    const CameraViews& view = m_views[static_cast<size_t>(index)];
    m_followPos = view.position;
    m_followRot = Engine::Math::Euler(view.rotation);
    m_followFOV = view.FOV;
}

void CameraController::Update()
{
    // At 60 frames per second this is 1.5 / 60 = 0.025, so a frame covers 2.5% of the distance
    // left.
    const float t = Engine::Time::DeltaTime() * SmoothTime;
    Engine::Transform& transform = Transform();
    transform.SetPositionAndRotation(Engine::Math::Vector3Slerp(transform.Position(), m_followPos, t),
                                     Engine::Math::Slerp(transform.Rotation(), m_followRot, t));
    if (Engine::Camera* camera = m_camera.Get())
        camera->SetFieldOfView(Engine::Math::Lerp(camera->FieldOfView(), m_followFOV, t));
}
