#include "engine/core/RoutineScheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <vector>

namespace Engine::Detail
{
NextFrameQueue g_nextFrameQueue;

namespace
{
enum SlotFlags : uint8_t
{
    IN_USE = 1,
    RUNNING = 2,
    FINISHED = 4,
    STOP_REQUESTED = 8,
};

// What every resume reads, kept small and dense: the generation a waiter must match and the flags.
struct SlotState
{
    uint32_t generation = 1;
    uint8_t flags = 0;
};

// What only starting and stopping need.
struct SlotOwner
{
    Routine::Handle root;
    Behaviour* owner = nullptr;
    uint32_t nextFree = 0;
};

struct TimedWaiter
{
    RoutineWaiter waiter;
    double until;
    bool realtime;
};

struct State
{
    std::vector<SlotState> states = std::vector<SlotState>(1); // slot 0 is never used
    std::vector<SlotOwner> owners = std::vector<SlotOwner>(1);
    uint32_t freeHead = 0;
    int32_t active = 0;
    std::vector<RoutineWaiter> endOfFrameWaiters, fixedWaiters, scratch;
    std::vector<TimedWaiter> timedWaiters, timedScratch;
};

// A plain global, not a function-local static: the resume path runs for every routine every frame
// and should not pay for an initialisation guard.
State g_state;

uint32_t Allocate()
{
    State& s = g_state;
    uint32_t index;
    if (s.freeHead != 0)
    {
        index = s.freeHead;
        s.freeHead = s.owners[index].nextFree;
    }
    else
    {
        s.states.emplace_back();
        s.owners.emplace_back();
        index = static_cast<uint32_t>(s.states.size() - 1);
    }
    s.states[index].flags = IN_USE;
    ++s.active;
    return index;
}

void DetachFromOwner(uint32_t index)
{
    SlotOwner& slot = g_state.owners[index];
    if (!slot.owner)
        return;
    auto& owned = slot.owner->m_routines;
    // Searched from the back: stopping all of an owner's routines takes them newest first.
    auto it = std::find(owned.rbegin(), owned.rend(), index);
    if (it != owned.rend())
    {
        *it = owned.back();
        owned.pop_back();
    }
    slot.owner = nullptr;
}

void Free(uint32_t index)
{
    State& s = g_state;
    DetachFromOwner(index);
    SlotOwner& slot = s.owners[index];
    Routine::Handle root = slot.root;
    slot.root = {};
    slot.nextFree = s.freeHead;
    s.freeHead = index;
    SlotState& state = s.states[index];
    state.flags = 0;
    ++state.generation; // waits still queued for this slot now read as stale
    --s.active;
    if (root)
        root.destroy(); // destroys the awaited inner routines with it
}

bool Live(const RoutineWaiter& w)
{
    const SlotState& state = g_state.states[w.slot];
    return state.generation == w.generation && (state.flags & IN_USE);
}

// Resumes one step; frees the slot when the routine ended or was stopped meanwhile.
inline void Resume(uint32_t index, std::coroutine_handle<> handle)
{
    g_state.states[index].flags |= RUNNING;
    handle.resume();
    SlotState& after = g_state.states[index]; // the table may have grown during the step
    if (after.flags & (FINISHED | STOP_REQUESTED))
        Free(index);
    else
        after.flags &= static_cast<uint8_t>(~RUNNING);
}

// New waits go into the emptied list while the taken ones are resumed, so a routine that waits
// again is not resumed twice in one phase. With a frame given, waits begun in that frame stay.
void ResumeList(std::vector<RoutineWaiter>& list, const int32_t* frame)
{
    State& s = g_state;
    std::swap(s.scratch, list);
    for (const RoutineWaiter& w : s.scratch)
    {
        if (!Live(w))
            continue;
        if (frame && w.frame >= *frame)
            list.push_back(w);
        else
            Resume(w.slot, w.handle);
    }
    s.scratch.clear();
}

void ResumeTimed(int32_t frame)
{
    State& s = g_state;
    std::swap(s.timedScratch, s.timedWaiters);
    const double scaled = Time::Time();
    const double unscaled = Time::UnscaledTime();
    for (const TimedWaiter& t : s.timedScratch)
    {
        if (!Live(t.waiter))
            continue;
        if (t.waiter.frame >= frame || (t.realtime ? unscaled : scaled) < t.until)
            s.timedWaiters.push_back(t);
        else
            Resume(t.waiter.slot, t.waiter.handle);
    }
    s.timedScratch.clear();
}
} // namespace

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine)
{
    const uint32_t index = Allocate();
    SlotOwner& slot = g_state.owners[index];
    slot.root = routine.Release();
    slot.owner = &owner;
    const uint32_t generation = g_state.states[index].generation;
    slot.root.promise().slot = index;
    slot.root.promise().generation = generation;
    owner.m_routines.push_back(index);
    Resume(index, slot.root); // the first step runs now
    return RoutineHandle{index, generation};
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    if (IsRunning(handle))
        RequestStop(handle.slot);
}

void RoutineScheduler::RequestStop(uint32_t index)
{
    SlotState& state = g_state.states[index];
    if (!(state.flags & IN_USE))
        return;
    DetachFromOwner(index);
    if (state.flags & RUNNING)
        state.flags |= STOP_REQUESTED; // freed when its current step returns
    else
        Free(index);
}

void RoutineScheduler::StopAllOf(Behaviour& owner)
{
    while (!owner.m_routines.empty())
        RequestStop(owner.m_routines.back());
}

bool RoutineScheduler::IsRunning(RoutineHandle handle)
{
    if (handle.slot == 0 || handle.slot >= g_state.states.size())
        return false;
    const SlotState& state = g_state.states[handle.slot];
    return state.generation == handle.generation && (state.flags & IN_USE) &&
           !(state.flags & (FINISHED | STOP_REQUESTED));
}

void RoutineScheduler::Wait(const Routine::promise_type& waiting, std::coroutine_handle<> leaf, WaitKind kind,
                            double seconds)
{
    State& s = g_state;
    const RoutineWaiter w{leaf, waiting.slot, waiting.generation, g_nextFrameQueue.currentFrame};
    switch (kind)
    {
    case WaitKind::NextFrame:
        g_nextFrameQueue.waiters.push_back(w);
        break;
    case WaitKind::Seconds:
        s.timedWaiters.push_back({w, Time::Time() + seconds, false});
        break;
    case WaitKind::SecondsRealtime:
        s.timedWaiters.push_back({w, Time::UnscaledTime() + seconds, true});
        break;
    case WaitKind::EndOfFrame:
        s.endOfFrameWaiters.push_back(w);
        break;
    case WaitKind::FixedUpdate:
        s.fixedWaiters.push_back(w);
        break;
    case WaitKind::None:
        break;
    }
}

void RoutineScheduler::MarkFinished(uint32_t index) { g_state.states[index].flags |= FINISHED; }
bool RoutineScheduler::StopRequested(uint32_t index) { return g_state.states[index].flags & STOP_REQUESTED; }

void RoutineScheduler::BeginFrame(int32_t frame) { g_nextFrameQueue.currentFrame = frame; }

void RoutineScheduler::ResumeFrameWaiters()
{
    const int32_t frame = g_nextFrameQueue.currentFrame;
    ResumeList(g_nextFrameQueue.waiters, &frame);
    ResumeTimed(frame);
}
void RoutineScheduler::ResumeEndOfFrame() { ResumeList(g_state.endOfFrameWaiters, nullptr); }
void RoutineScheduler::ResumeFixedUpdate() { ResumeList(g_state.fixedWaiters, nullptr); }

int32_t RoutineScheduler::ActiveCount() { return g_state.active; }

void RoutineScheduler::Reset()
{
    State& s = g_state;
    for (uint32_t i = 1; i < s.states.size(); ++i)
        if (s.states[i].flags & IN_USE)
        {
            s.owners[i].owner = nullptr;
            s.states[i].flags = IN_USE;
            Free(i);
        }
    g_nextFrameQueue.waiters.clear();
    g_nextFrameQueue.currentFrame = 0;
    s.endOfFrameWaiters.clear();
    s.fixedWaiters.clear();
    s.timedWaiters.clear();
}
} // namespace Engine::Detail

namespace Engine
{
using Detail::RoutineScheduler;
using Detail::WaitKind;

void WaitForSeconds::await_suspend(Routine::Handle h) const
{
    RoutineScheduler::Wait(h.promise(), h, WaitKind::Seconds, seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const
{
    RoutineScheduler::Wait(h.promise(), h, WaitKind::SecondsRealtime, seconds);
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const
{
    RoutineScheduler::Wait(h.promise(), h, WaitKind::EndOfFrame);
}
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const
{
    RoutineScheduler::Wait(h.promise(), h, WaitKind::FixedUpdate);
}
} // namespace Engine
