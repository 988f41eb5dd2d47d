#pragma once
#include <chrono>
#include <cstdint>

namespace Engine
{
// The source of frame times and of the wall clock. The frame loop asks it for each frame's length;
// tests replace it with a ManualClock.
class Clock
{
public:
    virtual ~Clock() = default;
    // The length of the frame that is starting, in seconds; advances the clock's real time.
    virtual double NextFrameDelta() = 0;
    // Seconds of real time since the clock was made.
    virtual double RealtimeSeconds() const = 0;
    // The wall clock: milliseconds since 1970-01-01 UTC.
    virtual int64_t EpochMilliseconds() const = 0;
    // Whether frames are of a set length rather than measured (tests, fixed-step runs, recordings).
    // Work that is measured against time within a frame counts steps instead on such a clock, so the
    // same run gives the same frames on any machine.
    virtual bool IsManual() const { return false; }
};

// Real time. A frame longer than the cap (a stall, a debugger break) counts as the cap, so the
// game never jumps ahead.
class SystemClock final : public Clock
{
public:
    static constexpr double MAX_FRAME_DELTA = 1.0 / 3.0;
    SystemClock();
    double NextFrameDelta() override;
    double RealtimeSeconds() const override;
    int64_t EpochMilliseconds() const override;

private:
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastFrame;
    bool m_firstFrame = true;
};

// Frames of an exact length and a settable "now", for tests and fixed-step recording.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(double frameDelta = 1.0 / 60.0, int64_t epochMilliseconds = 1'700'000'000'000)
        : m_frameDelta(frameDelta), m_epochStart(epochMilliseconds)
    {
    }
    double NextFrameDelta() override
    {
        m_realtime += m_frameDelta;
        return m_frameDelta;
    }
    double RealtimeSeconds() const override { return m_realtime; }
    int64_t EpochMilliseconds() const override
    {
        return m_epochStart + static_cast<int64_t>(m_realtime * 1000.0 + 0.5);
    }
    bool IsManual() const override { return true; }

    double FrameDelta() const { return m_frameDelta; }
    void SetFrameDelta(double seconds) { m_frameDelta = seconds; }
    // Moves real time and the wall clock forward without a frame (time away from the game).
    void Advance(double seconds) { m_realtime += seconds; }
    void SetEpochMilliseconds(int64_t now)
    {
        m_epochStart = now - static_cast<int64_t>(m_realtime * 1000.0 + 0.5);
    }

private:
    double m_frameDelta;
    int64_t m_epochStart;
    double m_realtime = 0.0;
};
} // namespace Engine
