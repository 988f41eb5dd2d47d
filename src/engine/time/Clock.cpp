/*
 * Measures frames and elapsed time with steady_clock, which never runs backwards, and reads the
 * date from system_clock, which can be adjusted.
 */
#include "engine/time/Clock.h"

#include <algorithm>

namespace Engine
{
SystemClock::SystemClock() : m_start(std::chrono::steady_clock::now()), m_lastFrame(m_start) {}

double SystemClock::NextFrameDelta()
{
    const auto now = std::chrono::steady_clock::now();
    double delta = std::chrono::duration<double>(now - m_lastFrame).count();
    // Stored before the clamp, so after a stall of 2 s the frame counts as 1/3 s and the rest is
    // dropped.
    m_lastFrame = now;
    if (m_firstFrame)
    {
        m_firstFrame = false;
        delta = 1.0 / 60.0; // the first frame has nothing to measure against
    }
    return std::clamp(delta, 0.0, MAX_FRAME_DELTA);
}

double SystemClock::RealtimeSeconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

int64_t SystemClock::EpochMilliseconds() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
} // namespace Engine
