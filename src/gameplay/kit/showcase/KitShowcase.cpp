/*
 * Drives the showcase from the leader's pattern. Start registers the flock, begins the ghost
 * recording and enters the runners in the ranking. Update watches the pattern's movement index to
 * detect laps and hops, gives the leader's body a velocity and records its pose; LateUpdate
 * gathers the agents' top speed and scores distances. When the pattern first wraps round,
 * OnLapStarted saves the recording, and from then on each wrap starts a replay of that file.
 */
#include "gameplay/kit/showcase/KitShowcase.h"

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "gameplay/kit/FlockAgent.h"
#include "gameplay/kit/FlockManager.h"
#include "gameplay/kit/GhostManager.h"
#include "gameplay/kit/GhostPlayer.h"
#include "gameplay/kit/OnScreenIndicators.h"
#include "gameplay/kit/Pattern.h"
#include "gameplay/kit/RandomAINameManager.h"
#include "gameplay/kit/RankedPlayer.h"
#include "gameplay/kit/showcase/KitGhostCopy.h"

#include <algorithm>
#include <cmath>

namespace PXGameplay
{
void KitShowcase::Start()
{
    FlockManager& flock = *FlockManager::Instance();
    // Has to precede the registrations below, or it would drop the agents just added.
    flock.ClearAgentList();
    flock.RegisterLeader(m_leader);
    for (const Engine::Ref<FlockAgent>& agent : Engine::Object::FindObjectsOfType<FlockAgent>())
        m_agents = flock.RegisterFlockAgent(*agent);
    if (const Engine::Rigidbody* leader = m_leader.Get())
    {
        // Gives the first Update a starting point; otherwise the leader would seem to have jumped
        // from the origin in one frame.
        m_lastLeaderPosition = leader->Transform().Position();
        GhostManager::Instance()->StartRecording(m_lastLeaderPosition, leader->Transform().Rotation());
        m_recording = true;
    }
    if (GhostPlayer* ghost = m_ghost.Get())
        if (KitGhostCopy* copy = m_ghostCopy.Get())
            ghost->RegisterAiController(*copy);
    // Comes after the registrations, because it takes the agents from the flock manager's list.
    EnterRankingAndIndicators();
}

void KitShowcase::EnterRankingAndIndicators()
{
    RandomAINameManager::ShuffleList(0); // from the run's random stream, so a seed gives the same names
    auto enter = [this](Engine::GameObject& runner, bool local)
    {
        OnScreenIndicators::AddTarget(runner);
        RankedPlayer* player = runner.GetComponent<RankedPlayer>();
        if (!player)
            return;
        // The Latin-alphabet list: the showcase's font has no Han, kana or Hangul glyphs.
        player->Init(local ? LOCAL_PLAYER_NAME : RandomAINameManager::GetRandomNameRestricted(), local);
        // The three lists share one index per runner and must grow together. A runner without a
        // RankedPlayer has already returned above, so it gets an indicator but no entry here.
        m_runners.emplace_back(player);
        m_lastRunnerPositions.push_back(runner.Transform().Position());
        m_distances.push_back(0.0f);
    };
    if (Engine::Rigidbody* leader = m_leader.Get())
        enter(leader->GameObject(), true);
    for (const Engine::Ref<FlockAgent>& agent : FlockManager::Instance()->Agents())
        if (FlockAgent* a = agent.Get())
            enter(a->GameObject(), false);
}

void KitShowcase::ScoreDistances()
{
    for (size_t i = 0; i < m_runners.size(); ++i)
    {
        RankedPlayer* runner = m_runners[i].Get();
        // A runner that is gone is skipped, not erased, so the indices of the others still match.
        if (!runner)
            continue;
        const Engine::Vec3 position = runner->Transform().Position();
        const Engine::Vec3 moved = position - m_lastRunnerPositions[i];
        m_lastRunnerPositions[i] = position;
        // Height is left out, so hopping earns nothing: a move of (0.3, 2, 0.4) adds 0.5. The sum
        // keeps its fraction and only the points are cut to whole units: 2.7 scores 2, and another
        // 0.5 makes 3.2, which scores 3.
        m_distances[i] += std::sqrt(moved.x * moved.x + moved.z * moved.z);
        const auto points = static_cast<int32_t>(m_distances[i]);
        if (points != runner->Points())
            runner->SetPoints(points);
    }
}

void KitShowcase::Update()
{
    Engine::Rigidbody* leader = m_leader.Get();
    const Pattern* pattern = m_pattern.Get();
    if (!leader || !pattern)
        return;
    const int32_t current = pattern->Current();
    if (current != m_lastMovement)
    {
        // The first change, from -1 to 0, is the start of the run and not a lap; only a return to
        // 0 from a later movement counts.
        if (current == 0 && m_lastMovement > 0)
            OnLapStarted();
        // Tested after the lap check, which may just have ended the recording.
        if (current == m_hopMovement && m_recording)
            GhostManager::Instance()->RecordEvent(HOP_EVENT);
        m_lastMovement = current;
    }
    // The pattern moves the leader through its transform; the flock matches the body's velocity, so
    // the body carries how fast the leader goes along the ground.
    const Engine::Vec3 position = leader->Transform().Position();
    const float dt = Engine::Time::DeltaTime();
    // A frame with no elapsed time would divide by zero, so the body keeps its previous velocity.
    // Otherwise 0.1 units along x in 0.02 s gives 5 units per second.
    if (dt > 0.0f)
    {
        const Engine::Vec3 moved = position - m_lastLeaderPosition;
        leader->SetVelocity(Engine::Vec3{moved.x, 0.0f, moved.z} / dt);
    }
    // Updated only after OnLapStarted and the velocity have used the previous frame's position.
    m_lastLeaderPosition = position;
    if (m_recording)
        GhostManager::Instance()->Record(position, leader->Transform().Rotation());
}

void KitShowcase::LateUpdate()
{
    for (const Engine::Ref<FlockAgent>& agent : FlockManager::Instance()->Agents())
        if (const FlockAgent* a = agent.Get())
        {
            const Engine::Vec3 v = a->LastKnownVelocity();
            m_maxAgentSpeed = std::max(m_maxAgentSpeed, std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
        }
    // Scored here so that the movement made in this frame's Update calls is already included.
    ScoreDistances();
}

void KitShowcase::OnLapStarted()
{
    ++m_laps;
    GhostManager& ghosts = *GhostManager::Instance();
    // True only at the end of the first lap; later laps skip the save and replay the file named
    // here.
    if (m_recording)
    {
        m_recording = false;
        m_ghostFrames = static_cast<int32_t>(ghosts.RecordedFrames().size());
        m_ghostFile = ghosts.NextFileName(m_trackId); // the name the save is about to take
        ghosts.FinishRecording(m_trackId);
    }
    GhostPlayer* ghost = m_ghost.Get();
    KitGhostCopy* copy = m_ghostCopy.Get();
    if (!ghost || !copy)
        return;
    // Read back through the resources from the data folder, as a later run finds it.
    std::optional<GhostData> data = ghosts.RetrieveGhostData(m_ghostFile);
    // If the file can't be read the lap still counts but has no replay; the next lap tries the
    // same name again.
    if (!data)
        return;
    // Puts the ghost at the leader's last stored position before playback begins.
    ghost->Transform().SetPosition(m_lastLeaderPosition);
    ghost->StartPlayback(std::move(data));
    GhostPlayer::SendGhostResetEvent();
    copy->BeginReplay();
}
} // namespace PXGameplay
