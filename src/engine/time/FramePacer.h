#pragma once
#include <chrono>

namespace Engine
{
// Keeps a window's frames from starting more often than a given rate. A display that honours vsync
// already holds each swap until the refresh, and then the pacer rarely waits; a driver that ignores it
// (a plain X server, a software renderer) returns at once, and the pacer sleeps the rest of the frame.
// Deadlines follow one another at the rate, so small late frames are caught up; a frame more than a
// whole period late starts the cadence afresh rather than rushing to make up for it.
class FramePacer
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    explicit FramePacer(double framesPerSecond);

    // Changes the rate from the next frame on (a window in the background runs slower).
    void SetRate(double framesPerSecond);
    double Rate() const { return m_rate; }
    // How long to sleep after a frame that ended at `now` before the next one starts.
    Duration DelayAfter(TimePoint now);

private:
    double m_rate;
    Duration m_period;
    TimePoint m_next{};
    bool m_started = false;
};
} // namespace Engine
