/*
 * Passes control between nested routines and the scheduler. An awaited routine takes on the slot
 * of the routine awaiting it, then at its end resumes that routine or, if outermost, marks the
 * slot finished. The whole chain shares one slot, so an error at any depth stops all of it.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace Engine
{
using Detail::RoutineScheduler;
using Detail::WaitKind;

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept
{
    promise_type& promise = self.promise();
    if (promise.continuation && !RoutineScheduler::StopRequested(promise.slot))
        return promise.continuation;
    if (!promise.continuation)
        RoutineScheduler::MarkFinished(promise.slot);
    // Control returns to the scheduler's Resume, which sees the finished or stop flag and frees
    // the slot.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception()
{
    // A failing routine stops as a whole (the routines awaiting it do not go on); the game goes on.
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        Log::Error(std::string("A routine stopped on an error: ") + e.what());
    }
    catch (...)
    {
        Log::Error("A routine stopped on an unknown error");
    }
    // The slot is still running, so this only sets a flag, which FinalAwaiter reads next.
    RoutineScheduler::RequestStop(slot);
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other)
    {
        if (m_handle)
            m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

Routine::~Routine()
{
    if (m_handle)
        m_handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle outer) noexcept
{
    promise_type& inner = m_handle.promise();
    inner.slot = outer.promise().slot;
    inner.generation = outer.promise().generation;
    inner.continuation = outer;
    return m_handle;
}

} // namespace Engine
