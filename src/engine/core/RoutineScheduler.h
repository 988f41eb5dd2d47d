#pragma once
#include "engine/core/Routine.h"

namespace Engine
{
class Behaviour;
}

namespace Engine::Detail
{
// Owns every running routine and resumes each from the frame-loop phase its wait names.
class RoutineScheduler
{
public:
    static RoutineHandle Start(Behaviour& owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAllOf(Behaviour& owner);
    static bool IsRunning(RoutineHandle handle);

    // Called by the awaiters of Routine.h from inside a routine.
    static void Wait(const Routine::promise_type& waiting, std::coroutine_handle<> leaf, WaitKind kind,
                     double seconds = 0.0);
    static void MarkFinished(uint32_t slot);
    static bool StopRequested(uint32_t slot);
    static void RequestStop(uint32_t slot);

    // Frame-loop phases.
    static void BeginFrame(int32_t frame);
    static void ResumeFrameWaiters();  // next frame, scaled and real-time seconds
    static void ResumeEndOfFrame();
    static void ResumeFixedUpdate();

    static int32_t ActiveCount();
    static void Reset();
};
} // namespace Engine::Detail
