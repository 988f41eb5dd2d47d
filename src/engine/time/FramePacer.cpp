/*
 * Turns a frame rate into a series of deadlines and returns the wait until the next one, zero when
 * it has passed.
 */
#include "engine/time/FramePacer.h"

#include <stdexcept>

namespace Engine
{
FramePacer::FramePacer(double framesPerSecond) : m_rate(0.0), m_period(0)
{
    SetRate(framesPerSecond);
}

void FramePacer::SetRate(double framesPerSecond)
{
    // Written as a negation so that NaN is refused too.
    if (!(framesPerSecond > 0.0))
        throw std::invalid_argument("FramePacer: the frame rate must be positive");
    m_rate = framesPerSecond;
    m_period = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    m_started = false; // the new cadence starts from the next frame
}

FramePacer::Duration FramePacer::DelayAfter(TimePoint now)
{
    if (!m_started)
    {
        m_started = true;
        m_next = now + m_period;
        return Duration::zero();
    }
    if (now >= m_next)
    {
        // With a 10 ms period and a deadline at 100, arriving at 104 sets 110 next, while 115 sets
        // 125.
        m_next = now - m_next > m_period ? now + m_period : m_next + m_period;
        return Duration::zero();
    }
    const Duration delay = m_next - now;
    m_next += m_period;
    return delay;
}
} // namespace Engine
