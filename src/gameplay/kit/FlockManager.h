#pragma once
#include "core/MonoSingleton.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine
{
class Rigidbody;
}

namespace PXGameplay
{
class FlockAgent;

// The flock: one leader body, the agents that follow it on the ground plane, and the tuning each
// agent reads when it sets its velocity. Agents and the leader are registered by the game.
class FlockManager : public PXCore::Utils::MonoSingleton<FlockManager>
{
    ENGINE_TYPE(PXGameplay::FlockManager, PXCore::Utils::MonoSingleton<FlockManager>)

public:
    using CanAgentDoSomething = std::function<bool(const FlockAgent& agent)>;

    void Init() override {}
    void ClearAgentList() { m_flockAgentPawns.clear(); }
    void RegisterLeader(Engine::Ref<Engine::Rigidbody> leader) { m_leader = leader; }
    Engine::Ref<Engine::Rigidbody> GetLeader() const { return m_leader; }
    // The zero vector without a leader.
    Engine::Vec3 GetLeaderVelocity() const;
    // Gives the agent its object's instance id; returns the new number of agents.
    int32_t RegisterFlockAgent(FlockAgent& agent);
    int32_t SizeOfFlock() const { return static_cast<int32_t>(m_flockAgentPawns.size()); }
    const std::vector<Engine::Ref<FlockAgent>>& Agents() const { return m_flockAgentPawns; }
    float MaxVelocity() const { return m_maxVelocity; }

    float RepulsiveForce(float distance) const { return m_repulsiveRange / distance; }
    Engine::Vec3 CumulativeRepulsiveForce(const FlockAgent& fromAgent) const;
    FlockAgent* GetClosestAgent(const FlockAgent& fromTarget) const;
    FlockAgent* GetClosestAgentThatCanDoSomething(const FlockAgent& fromAgent,
                                                  const CanAgentDoSomething& canDoDelegate,
                                                  float radius) const;

    float RepulsiveRange() const { return m_repulsiveRange; }
    float MinAttractionRange() const { return m_minAttractionRange; }
    float MaxAttractionRange() const { return m_maxAttractionRange; }
    float RepulsionWeighting() const { return m_repulsionWeighting; }
    float VelocityMatchWeighting() const { return m_velocityMatchWeighting; }
    float AttractionWeighting() const { return m_attractionWeighting; }
    void SetMaxVelocity(float speed) { m_maxVelocity = speed; }
    void SetAttractionWeighting(float weight) { m_attractionWeighting = weight; }
    void SetRepulsionWeighting(float weight) { m_repulsionWeighting = weight; }

private:
    float m_repulsiveRange = 1.5f;         // designer-set
    float m_minAttractionRange = 2.0f;     // designer-set
    float m_maxAttractionRange = 8.0f;     // designer-set
    float m_repulsionWeighting = 2.0f;     // designer-set
    float m_velocityMatchWeighting = 0.5f; // designer-set
    float m_attractionWeighting = 46.8f;   // designer-set
    float m_maxVelocity = 10.0f;           // designer-set
    Engine::Ref<Engine::Rigidbody> m_leader;
    std::vector<Engine::Ref<FlockAgent>> m_flockAgentPawns;
    ENGINE_FIELDS(m_repulsiveRange, m_minAttractionRange, m_maxAttractionRange, m_repulsionWeighting,
                  m_velocityMatchWeighting, m_attractionWeighting, m_maxVelocity)
};
} // namespace PXGameplay
