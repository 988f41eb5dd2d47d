/*
 * Checks when coroutines run: each one appends to its host's log, often with the frame number, and
 * the test compares that log after StartCoroutine and again after a number of world steps. A
 * routine runs up to its first wait inside StartCoroutine, and its later parts run only while the
 * world is stepped. The fixture gives each test a new world and host, so expected frame numbers
 * count from 0. ActiveCount shows that ended, failed or stopped routines are no longer held by the
 * scheduler.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
class Host : public Engine::Behaviour
{
public:
    std::vector<std::string> log;
};

// The host is held by reference across the waits, so it must outlive the routine, while the frame
// count is copied into the coroutine's own state.
Engine::Routine CountFrames(Host& host, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        host.log.push_back("step " + std::to_string(i) + " @" + std::to_string(Engine::Time::FrameCount()));
        co_await Engine::NextFrame{};
    }
    host.log.push_back("done @" + std::to_string(Engine::Time::FrameCount()));
}

Engine::Routine WaitScaled(Host& host, float seconds)
{
    co_await Engine::WaitForSeconds{seconds};
    host.log.push_back("scaled");
}

Engine::Routine WaitReal(Host& host, float seconds)
{
    co_await Engine::WaitForSecondsRealtime{seconds};
    host.log.push_back("real");
}

Engine::Routine Inner(Host& host)
{
    host.log.push_back("inner start");
    co_await Engine::NextFrame{};
    host.log.push_back("inner end @" + std::to_string(Engine::Time::FrameCount()));
}

Engine::Routine Outer(Host& host)
{
    host.log.push_back("outer start");
    co_await Inner(host);
    host.log.push_back("outer end @" + std::to_string(Engine::Time::FrameCount()));
}

Engine::Routine EndOfFrame(Host& host)
{
    co_await Engine::WaitForEndOfFrame{};
    host.log.push_back("end of frame @" + std::to_string(Engine::Time::FrameCount()));
}

Engine::Routine Throws(Host& host)
{
    host.log.push_back("before");
    // The wait moves the throw into a resumed step, so it is raised while the world is stepping
    // and not inside StartCoroutine.
    co_await Engine::NextFrame{};
    throw std::runtime_error("broken");
}

Engine::Routine DisablesItsOwner(Host& host)
{
    co_await Engine::NextFrame{};
    host.log.push_back("disabling");
    // The owner is disabled from inside its own running routine, so the stop has to cope with a
    // routine that is in the middle of a step.
    host.SetEnabled(false);
    co_await Engine::NextFrame{};
    host.log.push_back("never");
}

struct RoutineFixture : ::testing::Test
{
    // Declared before host because members are initialised in order, and the host's object is
    // created while this world exists. One step is 0.1 s.
    Engine::Testing::World world{0.1};
    Host& host = Engine::GameObject::Create("host").AddComponent<Host>();
    RoutineFixture() { Engine::Log::SetConsoleEnabled(false); }
    // The console switch outlives the fixture, so it is turned on again for the tests that follow.
    ~RoutineFixture() override { Engine::Log::SetConsoleEnabled(true); }
};
} // namespace

TEST_F(RoutineFixture, FirstStepIsSynchronousAndEachWaitIsOneFrame)
{
    host.StartCoroutine(CountFrames(host, 2));
    EXPECT_EQ(host.log, (std::vector<std::string>{"step 0 @0"}));
    world.Step(3);
    EXPECT_EQ(host.log, (std::vector<std::string>{"step 0 @0", "step 1 @1", "done @2"}));
    EXPECT_EQ(Engine::Detail::RoutineScheduler::ActiveCount(), 0);
}

TEST_F(RoutineFixture, ScaledWaitsStandStillAtTimeScaleZeroAndRealTimeOnesGoOn)
{
    host.StartCoroutine(WaitScaled(host, 0.25f));
    host.StartCoroutine(WaitReal(host, 0.25f));
    // At scale 0 the five steps add 0.5 s of real time and no scaled time, so only the 0.25 s
    // real-time wait can end.
    Engine::Time::SetTimeScale(0.0f);
    world.Step(5);
    EXPECT_EQ(host.log, (std::vector<std::string>{"real"}));
    Engine::Time::SetTimeScale(1.0f);
    world.Step(2); // 0.2 s of scaled time: not yet
    EXPECT_EQ(host.log.size(), 1u);
    // The third step brings scaled time to 0.3 s, past the 0.25 s asked for.
    world.Step(1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineFixture, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn)
{
    host.StartCoroutine(Outer(host));
    EXPECT_EQ(host.log, (std::vector<std::string>{"outer start", "inner start"}));
    world.Step();
    // The outer resumes in the same phase as the inner's end.
    EXPECT_EQ(host.log, (std::vector<std::string>{"outer start", "inner start", "inner end @1", "outer end @1"}));
}

TEST_F(RoutineFixture, EndOfFrameWaitResumesInTheSameFrame)
{
    world.Step();
    // The routine starts between frames, with the counter at 1, so the first end of frame it can
    // meet is that of frame 2.
    host.StartCoroutine(EndOfFrame(host));
    world.Step();
    EXPECT_EQ(host.log, (std::vector<std::string>{"end of frame @2"}));
}

TEST_F(RoutineFixture, StopByHandleStopAllAndSilentStopOnDisableOrDestroy)
{
    const Engine::RoutineHandle first = host.StartCoroutine(CountFrames(host, 5));
    host.StartCoroutine(WaitScaled(host, 0.01f));
    host.StopCoroutine(first);
    // Had the stop failed, these steps would log "step 1 @1". The 0.01 s wait is shorter than one
    // step, so the other routine finishes.
    world.Step(2);
    EXPECT_EQ(host.log, (std::vector<std::string>{"step 0 @0", "scaled"}));
    host.StopCoroutine(first); // stopping an ended routine is a no-op

    host.log.clear();
    host.StartCoroutine(CountFrames(host, 5));
    host.StopAllCoroutines();
    world.Step(2);
    EXPECT_EQ(host.log, (std::vector<std::string>{"step 0 @2"}));

    host.log.clear();
    host.StartCoroutine(DisablesItsOwner(host));
    world.Step(3);
    EXPECT_EQ(host.log, (std::vector<std::string>{"disabling"}));
    host.SetEnabled(true);

    auto& other = Engine::GameObject::Create("other").AddComponent<Host>();
    // Ten frames outlast the three steps below, so a count of 0 comes from the destroy and not
    // from the routine reaching its end.
    other.StartCoroutine(CountFrames(other, 10));
    Engine::Object::Destroy(other.GameObject());
    world.Step(3);
    EXPECT_EQ(Engine::Detail::RoutineScheduler::ActiveCount(), 0);
}

TEST_F(RoutineFixture, FailingRoutineStopsAndTheFrameGoesOn)
{
    host.StartCoroutine(Throws(host));
    host.StartCoroutine(CountFrames(host, 1));
    // Both routines are due in frame 1. The first throws there, and "done @1" shows that the
    // second still ran in that frame.
    world.Step(2);
    EXPECT_EQ(host.log, (std::vector<std::string>{"before", "step 0 @0", "done @1"}));
    EXPECT_EQ(Engine::Detail::RoutineScheduler::ActiveCount(), 0);
}

TEST_F(RoutineFixture, InactiveBehaviourStartsNothing)
{
    host.GameObject().SetActive(false);
    // Calling CountFrames only creates the routine. The empty log shows that not even the step
    // before the first wait was run.
    EXPECT_FALSE(host.StartCoroutine(CountFrames(host, 1)));
    EXPECT_TRUE(host.log.empty());
}
