#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class Rigidbody;
}

namespace PXGameplay
{
class GhostPlayer;
class KitGhostCopy;
class Pattern;
class RankedPlayer;

// Runs the kit's showcase: registers the leader and every flock agent, records the leader's first lap
// of its pattern as a ghost and replays that ghost on every later lap. Every runner gets an edge
// indicator and a place in the ranking, scored by the ground it covers; the leader is the local player.
class KitShowcase : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::KitShowcase, Engine::Behaviour)

public:
    static constexpr int32_t HOP_EVENT = 0;

    int32_t Laps() const { return m_laps; }
    int32_t Agents() const { return m_agents; }
    int32_t GhostFrames() const { return m_ghostFrames; }
    const std::string& GhostFile() const { return m_ghostFile; }
    // The fastest any agent was asked to go.
    float MaxAgentSpeed() const { return m_maxAgentSpeed; }
    // The local player's name in the ranking; the agents are named by RandomAINameManager.
    static constexpr const char* LOCAL_PLAYER_NAME = "You";

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void OnLapStarted();
    void EnterRankingAndIndicators();
    void ScoreDistances();

    Engine::Ref<Engine::Rigidbody> m_leader; // designer-set
    Engine::Ref<Pattern> m_pattern;          // designer-set
    Engine::Ref<GhostPlayer> m_ghost;        // designer-set
    Engine::Ref<KitGhostCopy> m_ghostCopy;   // designer-set
    int32_t m_trackId = 1;                   // designer-set
    int32_t m_hopMovement = 2;               // designer-set: index of the hop in the pattern
    int32_t m_lastMovement = -1;
    int32_t m_laps = 0;
    int32_t m_agents = 0;
    int32_t m_ghostFrames = 0;
    bool m_recording = false;
    std::string m_ghostFile;
    Engine::Vec3 m_lastLeaderPosition{0.0f};
    float m_maxAgentSpeed = 0.0f;
    // Ground covered by each runner (the leader first, then the agents), scored in whole units.
    std::vector<Engine::Ref<RankedPlayer>> m_runners;
    std::vector<Engine::Vec3> m_lastRunnerPositions;
    std::vector<float> m_distances;
    ENGINE_FIELDS(m_leader, m_pattern, m_ghost, m_ghostCopy, m_trackId, m_hopMovement)
};
} // namespace PXGameplay
