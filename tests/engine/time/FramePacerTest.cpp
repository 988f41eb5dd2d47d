#include "engine/time/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace
{
using namespace std::chrono_literals;
using Engine::FramePacer;

FramePacer::TimePoint At(std::chrono::microseconds since)
{
    return FramePacer::TimePoint{} + since;
}
} // namespace

TEST(FramePacer, FastFramesWaitOutTheRestOfTheirPeriod)
{
    FramePacer pacer(50.0);                       // 20 ms frames
    EXPECT_EQ(pacer.DelayAfter(At(1000ms)), 0ms); // the first frame sets the cadence
    // A swap that returned at once (no vsync): the frame sleeps to its deadline, and so on.
    EXPECT_EQ(pacer.DelayAfter(At(1002ms)), 18ms);
    EXPECT_EQ(pacer.DelayAfter(At(1021ms)), 19ms);
    EXPECT_EQ(pacer.DelayAfter(At(1045ms)), 15ms);
}

TEST(FramePacer, FramesHeldByTheDisplayOrLateOnesDoNotWait)
{
    FramePacer pacer(50.0);
    pacer.DelayAfter(At(0ms));
    // A swap held until the refresh lands on the deadline: no wait on top of it.
    EXPECT_EQ(pacer.DelayAfter(At(20ms)), 0ms);
    // A little late: no wait, and the next deadline keeps the cadence (60 ms), catching up.
    EXPECT_EQ(pacer.DelayAfter(At(45ms)), 0ms);
    EXPECT_EQ(pacer.DelayAfter(At(50ms)), 10ms);
    // A stall of several frames starts the cadence afresh rather than rushing frames out to make up.
    EXPECT_EQ(pacer.DelayAfter(At(300ms)), 0ms);
    EXPECT_EQ(pacer.DelayAfter(At(301ms)), 19ms);
    EXPECT_EQ(pacer.DelayAfter(At(321ms)), 19ms);
}

TEST(FramePacer, ARateChangeTakesHoldFromTheNextFrame)
{
    FramePacer pacer(50.0);
    pacer.DelayAfter(At(0ms));
    pacer.SetRate(10.0); // a window going to the background
    EXPECT_DOUBLE_EQ(pacer.Rate(), 10.0);
    EXPECT_EQ(pacer.DelayAfter(At(5ms)), 0ms);
    EXPECT_EQ(pacer.DelayAfter(At(6ms)), 99ms);
    EXPECT_THROW(pacer.SetRate(0.0), std::invalid_argument);
    EXPECT_THROW(FramePacer(-1.0), std::invalid_argument);
}
