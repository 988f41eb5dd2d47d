#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <cstdint>

namespace Engine
{
class Rigidbody;
}

namespace PXGameplay
{
// One member of the flock: every frame it sets its body's velocity from the leader's velocity, a pull
// towards the leader once it is far enough away, and pushes away from near neighbours, all on the
// ground plane, capped at the flock's top speed.
class FlockAgent : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::FlockAgent, Engine::Behaviour)

public:
    enum class FollowMode : int32_t
    {
        NORMAL = 0,
        DONT_MOVE_TOWARDS_LEADER = 1,
    };

    void SetId(int32_t id) { m_idNumber = id; }
    int32_t Id() const { return m_idNumber; }
    void SetCanMove(bool canMove) { m_canMove = canMove; }
    bool CanMove() const { return m_canMove; }
    void SetFollowMode(FollowMode followMode) { m_followMode = followMode; }
    Engine::Vec3 CalculateFlockVelocity() const;
    Engine::Vec3 LastKnownVelocity() const { return m_lastKnownVelocity; }
    float PersonalSpaceWeighting() const { return m_personalSpaceWeighting; }
    void SetPersonalSpaceWeighting(float weight) { m_personalSpaceWeighting = weight; }
    // The position the flock measures from (its body's, or its object's without one).
    Engine::Vec3 FlockPosition() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float m_personalSpaceWeighting = 1.0f;
    bool m_canMove = true; // designer-set
    Engine::Vec3 m_lastKnownVelocity{0.0f};
    int32_t m_idNumber = 0;
    Engine::Ref<Engine::Rigidbody> m_rigidbody;
    FollowMode m_followMode = FollowMode::NORMAL; // designer-set
    ENGINE_FIELDS(m_canMove, m_followMode)
};
} // namespace PXGameplay

ENGINE_ENUM_NAMES(PXGameplay::FlockAgent::FollowMode, "NORMAL", "DONT_MOVE_TOWARDS_LEADER")
