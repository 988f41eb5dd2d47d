#include "gameplay/kit/showcase/KitShowcase.h"

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "gameplay/kit/FlockAgent.h"
#include "gameplay/kit/FlockManager.h"
#include "gameplay/kit/GhostManager.h"
#include "gameplay/kit/GhostPlayer.h"
#include "gameplay/kit/Pattern.h"
#include "gameplay/kit/showcase/KitGhostCopy.h"

#include <algorithm>
#include <cmath>

namespace PXGameplay
{
void KitShowcase::Start()
{
    FlockManager& flock = *FlockManager::Instance();
    flock.ClearAgentList();
    flock.RegisterLeader(m_leader);
    for (const Engine::Ref<FlockAgent>& agent : Engine::Object::FindObjectsOfType<FlockAgent>())
        m_agents = flock.RegisterFlockAgent(*agent);
    if (const Engine::Rigidbody* leader = m_leader.Get())
    {
        m_lastLeaderPosition = leader->Transform().Position();
        GhostManager::Instance()->StartRecording(m_lastLeaderPosition, leader->Transform().Rotation());
        m_recording = true;
    }
    if (GhostPlayer* ghost = m_ghost.Get())
        if (KitGhostCopy* copy = m_ghostCopy.Get())
            ghost->RegisterAiController(*copy);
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
        if (current == 0 && m_lastMovement > 0)
            OnLapStarted();
        if (current == m_hopMovement && m_recording)
            GhostManager::Instance()->RecordEvent(HOP_EVENT);
        m_lastMovement = current;
    }
    // The pattern moves the leader through its transform; the flock matches the body's velocity, so
    // the body carries how fast the leader goes along the ground.
    const Engine::Vec3 position = leader->Transform().Position();
    const float dt = Engine::Time::DeltaTime();
    if (dt > 0.0f)
    {
        const Engine::Vec3 moved = position - m_lastLeaderPosition;
        leader->SetVelocity(Engine::Vec3{moved.x, 0.0f, moved.z} / dt);
    }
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
}

void KitShowcase::OnLapStarted()
{
    ++m_laps;
    GhostManager& ghosts = *GhostManager::Instance();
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
    if (!data)
        return;
    ghost->Transform().SetPosition(m_lastLeaderPosition);
    ghost->StartPlayback(std::move(data));
    GhostPlayer::SendGhostResetEvent();
    copy->BeginReplay();
}
} // namespace PXGameplay
