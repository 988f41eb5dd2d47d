#pragma once
#include "engine/core/Behaviour.h"

// Freezes game time while its object exists: time scale 0 from its creation, and the time scale it
// found back when it is destroyed.
class TimeStopper : public Engine::Behaviour
{
    ENGINE_TYPE(TimeStopper, Engine::Behaviour)

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float m_timeScale = 1.0f;
};
