/*
 * Steers one agent by turning flock data into a velocity each frame. Update asks
 * CalculateFlockVelocity for a weighted sum built from FlockManager's leader, repulsion and tuning
 * values, limits its length, keeps the result for LastKnownVelocity and hands it to the Rigidbody
 * that Awake looked up.
 */
#include "gameplay/kit/FlockAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "gameplay/kit/FlockManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace PXGameplay
{
namespace
{
float Length(Engine::Vec3 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
} // namespace

void FlockAgent::Awake()
{
    m_rigidbody = GetComponent<Engine::Rigidbody>();
}

// The random factor scales only this agent's repulsion, so agents under the same push respond with
// different strength. It replaces any weight set before Start runs.
void FlockAgent::Start()
{
    m_personalSpaceWeighting = Engine::Math::Lerp(0.8f, 1.25f, Engine::Random::Value());
}

Engine::Vec3 FlockAgent::FlockPosition() const
{
    return Transform().Position();
}

Engine::Vec3 FlockAgent::CalculateFlockVelocity() const
{
    const Engine::Ref<FlockManager> flock = FlockManager::Instance();
    if (!flock)
        return Engine::Vec3{0.0f};
    const Engine::Vec3 leaderVelocity = flock->GetLeaderVelocity();
    const Engine::Vec3 repulsion = flock->CumulativeRepulsiveForce(*this);
    float repulsionWeight = flock->RepulsionWeighting();
    Engine::Vec3 attraction{0.0f};
    // This mode leaves attraction at zero and keeps a twentieth of the repulsion, so the default
    // weight of 2.0 becomes 0.1; the leader's velocity is still matched.
    if (m_followMode == FollowMode::DONT_MOVE_TOWARDS_LEADER)
        repulsionWeight *= 0.05f;
    else if (const Engine::Rigidbody* leader = flock->GetLeader().Get())
    {
        Engine::Vec3 d = leader->Transform().Position() - FlockPosition();
        d.y = 0.0f;
        const float distance = std::sqrt(d.x * d.x + d.z * d.z);
        // On the leader's own spot there is no way towards it: no pull.
        if (distance > 0.0f)
        {
            // The pull grows linearly between the two ranges: with the defaults 2 and 8, a
            // distance of 5 gives (5 - 2) / 6 = 0.5, while 2 or less gives none and 8 or more
            // gives full strength.
            const float k =
                Engine::Math::Clamp01((distance - flock->MinAttractionRange()) /
                                      (flock->MaxAttractionRange() - flock->MinAttractionRange()));
            attraction = d / distance * k;
        }
    }
    return leaderVelocity * flock->VelocityMatchWeighting() + attraction * flock->AttractionWeighting() +
           repulsion * repulsionWeight * m_personalSpaceWeighting;
}

// An agent that may not move still sends a zero velocity to its body, while the last known
// velocity keeps its earlier value.
void FlockAgent::Update()
{
    Engine::Vec3 velocity{0.0f};
    if (m_canMove)
    {
        velocity = CalculateFlockVelocity();
        const float cap = FlockManager::Instance()->MaxVelocity();
        const float speed =
            std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
        if (speed > cap)
        {
            // Scaled in float, the result can land a rounding step above the cap; step the factor
            // down until it does not, so the cap holds exactly.
            float scale = cap / speed;
            while (scale > 0.0f && Length(velocity * scale) > cap)
                scale = std::nextafter(scale, 0.0f);
            velocity *= scale;
        }
        m_lastKnownVelocity = velocity;
    }
    // Sixty lines a second for every agent: only on the verbose level.
    if (Engine::Log::VerboseEnabled())
    {
        char line[96];
        std::snprintf(line, sizeof line, "FlockAgent %d velocity (%.3f, %.3f, %.3f)", m_idNumber, velocity.x,
                      velocity.y, velocity.z);
        Engine::Log::Verbose(line);
    }
    if (Engine::Rigidbody* body = m_rigidbody.Get())
        body->SetVelocity(velocity);
}
} // namespace PXGameplay
