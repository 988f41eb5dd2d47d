/*
 * Saves the time scale before zeroing it, so OnDestroy can restore that value.
 */
#include "gameplay/motion/TimeStopper.h"

#include "engine/time/Time.h"

void TimeStopper::Awake()
{
    m_timeScale = Engine::Time::TimeScale();
    Engine::Time::SetTimeScale(0.0f);
}

void TimeStopper::OnDestroy()
{
    Engine::Time::SetTimeScale(m_timeScale);
}
