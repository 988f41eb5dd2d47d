#include "gameplay/kit/FlockManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/kit/FlockAgent.h"

#include <cmath>
#include <limits>

namespace PXGameplay
{
namespace
{
// Separation on the ground plane: heights never enter the flock's forces.
Engine::Vec3 Ground(Engine::Vec3 v)
{
    return {v.x, 0.0f, v.z};
}

float SqrLength(Engine::Vec3 v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}
} // namespace

Engine::Vec3 FlockManager::GetLeaderVelocity() const
{
    const Engine::Rigidbody* leader = m_leader.Get();
    return leader ? leader->Velocity() : Engine::Vec3{0.0f};
}

int32_t FlockManager::RegisterFlockAgent(FlockAgent& agent)
{
    agent.SetId(agent.GameObject().GetInstanceID());
    m_flockAgentPawns.push_back(&agent);
    return SizeOfFlock();
}

Engine::Vec3 FlockManager::CumulativeRepulsiveForce(const FlockAgent& fromAgent) const
{
    const Engine::Vec3 own = fromAgent.FlockPosition();
    const float reach = 100.0f * m_repulsiveRange * m_repulsiveRange;
    Engine::Vec3 sum{0.0f};
    // All pairs: at the flock sizes this is for (a few hundred) a grid would cost more than it saves.
    for (const Engine::Ref<FlockAgent>& other : m_flockAgentPawns)
    {
        const FlockAgent* agent = other.Get();
        if (!agent || agent == &fromAgent)
            continue;
        const Engine::Vec3 d = Ground(agent->FlockPosition() - own);
        const float sqr = SqrLength(d);
        // Two agents on one spot have no direction between them: that pair pushes nothing (rather
        // than a division by zero that would put NaN into the body).
        if (sqr < reach && sqr > 0.0f)
        {
            const float distance = std::sqrt(sqr);
            sum -= (m_repulsiveRange / distance) * (d / distance);
        }
    }
    return sum;
}

FlockAgent* FlockManager::GetClosestAgent(const FlockAgent& fromTarget) const
{
    return GetClosestAgentThatCanDoSomething(
        fromTarget, [](const FlockAgent&) { return true; }, std::numeric_limits<float>::max());
}

FlockAgent* FlockManager::GetClosestAgentThatCanDoSomething(const FlockAgent& fromAgent,
                                                            const CanAgentDoSomething& canDoDelegate,
                                                            float radius) const
{
    const Engine::Vec3 own = fromAgent.FlockPosition();
    FlockAgent* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Engine::Ref<FlockAgent>& other : m_flockAgentPawns)
    {
        FlockAgent* agent = other.Get();
        if (!agent || agent == &fromAgent || !canDoDelegate(*agent))
            continue;
        // The radius bound is compared with the squared distance as it is (not squared itself).
        const float sqr = SqrLength(Ground(agent->FlockPosition() - own));
        if (sqr < best && sqr < radius)
        {
            best = sqr;
            closest = agent;
        }
    }
    return closest;
}
} // namespace PXGameplay
