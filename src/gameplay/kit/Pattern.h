#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace PXGameplay
{
class PatternMovement;

// Chains every pattern movement on its object into an endless sequence, forwards (or back and forth
// with ping-pong), handing the time each one ran over on to the next so the chain does not drift.
class Pattern : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::Pattern, Engine::Behaviour)

public:
    void PlayPattern() { PlayNext(); }
    void StopPattern();
    void PlayNext();
    void Play();

    void SetPingPong(bool pingpong) { m_pingpong = pingpong; }
    void SetPlayOnStart(bool play) { m_playOnStart = play; }
    void SetSpeedMultiplier(float speed) { m_speedMultiplier = speed; }
    void SetTimeOffset(float seconds) { m_timeOffset = seconds; }
    int32_t Current() const { return m_current; }
    bool BackWards() const { return m_backWards; }
    const std::vector<Engine::Ref<PatternMovement>>& Movements() const { return m_movements; }

    // A movement on this object joins the chain (once) and comes under the pattern's control.
    void Internal_Adopt(PatternMovement& movement);

protected:
    void Awake() override;
    void Start() override;

private:
    void Advance();
    void OnMovementFinished(float leftover);

    std::vector<Engine::Ref<PatternMovement>> m_movements;
    int32_t m_current = -1;
    bool m_backWards = false;
    float m_speedMultiplier = 1.0f; // designer-set
    float m_timeOffset = 0.0f;      // designer-set
    bool m_pingpong = false;        // designer-set
    bool m_playOnStart = true;      // designer-set
    ENGINE_FIELDS(m_speedMultiplier, m_timeOffset, m_pingpong, m_playOnStart)
};
} // namespace PXGameplay
