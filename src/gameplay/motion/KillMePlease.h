#pragma once
#include "engine/core/Behaviour.h"

namespace PXGameplay
{
// Destroys its own object m_killTime seconds (scaled time) after the object is created, or after its
// first frame when m_onAwake is off.
class KillMePlease : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::KillMePlease, Engine::Behaviour)

public:
    bool OnAwake() const { return m_onAwake; }
    void SetOnAwake(bool onAwake) { m_onAwake = onAwake; }
    float KillTime() const { return m_killTime; }
    void SetKillTime(float seconds) { m_killTime = seconds; }

protected:
    void Awake() override;
    void Start() override;

private:
    bool m_onAwake = true;   // designer-set
    float m_killTime = 0.0f; // designer-set
    ENGINE_FIELDS(m_onAwake, m_killTime)
};
} // namespace PXGameplay
