#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <cstdint>

namespace Engine
{
class Camera;
class Rigidbody;
} // namespace Engine

// Drag-to-push for the physics body on its own object: the drag direction from the press point (screen
// right is world X, screen up is world Z) becomes a force every physics step, optionally turning the
// body to face where it goes.
class InfinityControls : public Engine::Behaviour
{
    ENGINE_TYPE(InfinityControls, Engine::Behaviour)

public:
    enum class Direction : int32_t
    {
        NON_INVERT = 1,
        INVERT = -1,
    };

    Engine::Vec3 GetMoveDirecrtion() const { return m_directionVec; }
    float GetSpeed() const { return m_speed; }
    void MoveInDirection(Engine::Vec3 dir);

    void SetDirection(Direction direction) { m_direction = direction; }
    void SetSpeed(float speed) { m_speed = speed; }
    void SetLookAt(bool value) { m_setLookAt = value; }

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    Engine::Vec3 ViewportPoint(Engine::Vec3 screen) const;

    float m_speed = 10.0f;                         // designer-set
    float m_rotationLerp = 0.5f;                   // designer-set
    Direction m_direction = Direction::NON_INVERT; // designer-set
    bool m_setLookAt = false;                      // designer-set
    Engine::Ref<Engine::Rigidbody> m_body;
    Engine::Vec3 m_initialMousePress{0.0f};
    Engine::Vec3 m_directionVec{0.0f};
    Engine::Ref<Engine::Camera> m_camera;
    ENGINE_FIELDS(m_speed, m_rotationLerp, m_direction, m_setLookAt)
};
