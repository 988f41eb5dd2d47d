#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Type.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class Camera;
}

// Glides the game camera towards the selected view every frame (an exponential approach whose rate
// depends on the frame time). Views are chosen by index through GameplayEvents::UpdateCameraView:
// 0 the tree, 1 the stump while cutting, 2 the reveal, 3 the view taken at creation.
class CameraController : public Engine::Behaviour
{
    ENGINE_TYPE(CameraController, Engine::Behaviour)

public:
    struct CameraViews
    {
        ENGINE_RECORD(CameraController::CameraViews)

    public:
        std::string description;
        Engine::Vec3 position{0.0f};
        Engine::Vec3 rotation{0.0f}; // Euler angles, degrees
        float FOV = 60.0f;
        ENGINE_FIELDS(description, position, rotation, FOV)
    };

    static constexpr float SmoothTime = 1.5f;
    static constexpr int32_t INITIAL_VIEW = 3;

    // An index outside the views changes nothing.
    void SetCameraView(int32_t index);

    const std::vector<CameraViews>& Views() const { return m_views; }
    void SetViews(std::vector<CameraViews> views) { m_views = std::move(views); }
    Engine::Vec3 FollowPosition() const { return m_followPos; }
    Engine::Quat FollowRotation() const { return m_followRot; }
    float FollowFOV() const { return m_followFOV; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<CameraViews> m_views; // designer-set
    Engine::Vec3 m_followPos{0.0f};
    Engine::Quat m_followRot{1.0f, 0.0f, 0.0f, 0.0f};
    float m_followFOV = 0.0f;
    Engine::Ref<Engine::Camera> m_camera;

    ENGINE_FIELDS(m_views)
    ENGINE_METHODS(SetCameraView)
};
