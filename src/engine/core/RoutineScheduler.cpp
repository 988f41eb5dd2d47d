#include "engine/core/RoutineScheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <vector>

namespace Engine::Detail
{
namespace
{
struct Slot
{
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    Behaviour* owner = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
    bool inUse = false;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

struct Waiter
{
    uint32_t slot;
    uint32_t generation;
    WaitKind kind;
    int32_t frame;     // the frame the wait began in; a wait never ends in that frame's own phase
    double until;      // for timed waits
};

struct State
{
    std::vector<Slot> slots = std::vector<Slot>(1); // slot 0 is never used
    uint32_t freeHead = 0;
    int32_t active = 0;
    std::vector<Waiter> frameWaiters, endOfFrameWaiters, fixedWaiters;
    std::vector<Waiter> scratch; // the list being resumed, kept to reuse its memory
};

State& S()
{
    static State state;
    return state;
}

uint32_t Allocate()
{
    State& s = S();
    uint32_t index;
    if (s.freeHead != 0)
    {
        index = s.freeHead;
        s.freeHead = s.slots[index].nextFree;
    }
    else
    {
        s.slots.emplace_back();
        index = static_cast<uint32_t>(s.slots.size() - 1);
    }
    Slot& slot = s.slots[index];
    slot.inUse = true;
    slot.running = slot.finished = slot.stopRequested = false;
    ++s.active;
    return index;
}

void DetachFromOwner(uint32_t index)
{
    Slot& slot = S().slots[index];
    if (!slot.owner)
        return;
    auto& owned = slot.owner->m_routines;
    auto it = std::find(owned.begin(), owned.end(), index);
    if (it != owned.end())
    {
        *it = owned.back();
        owned.pop_back();
    }
    slot.owner = nullptr;
}

void Free(uint32_t index)
{
    State& s = S();
    Slot& slot = s.slots[index];
    DetachFromOwner(index);
    Routine::Handle root = slot.root;
    slot.root = {};
    slot.leaf = {};
    slot.inUse = false;
    ++slot.generation; // waits still queued for this slot now read as stale
    slot.nextFree = s.freeHead;
    s.freeHead = index;
    --s.active;
    if (root)
        root.destroy(); // destroys the awaited inner routines with it
}

// Resumes the routine's current leaf; frees the slot when it ended or was stopped meanwhile.
void Resume(uint32_t index)
{
    Slot& slot = S().slots[index];
    slot.running = true;
    slot.leaf.resume();
    Slot& after = S().slots[index]; // the slot table may have grown during the step
    after.running = false;
    if (after.finished || after.stopRequested)
        Free(index);
}

bool Due(const Waiter& w, int32_t frame)
{
    if (w.frame >= frame)
        return false;
    switch (w.kind)
    {
    case WaitKind::Seconds:
        return Time::Time() >= w.until;
    case WaitKind::SecondsRealtime:
        return Time::UnscaledTime() >= w.until;
    default:
        return true;
    }
}

void ResumeList(std::vector<Waiter>& list, bool checkDue)
{
    State& s = S();
    const int32_t frame = Time::FrameCount();
    // New waits go into the emptied list while the taken ones are resumed, so a routine that waits
    // again is not resumed twice in one phase.
    std::swap(s.scratch, list);
    std::vector<Waiter>& taken = s.scratch;
    for (size_t i = 0; i < taken.size(); ++i)
    {
        const Waiter w = taken[i];
        const Slot& slot = s.slots[w.slot];
        if (!slot.inUse || slot.generation != w.generation)
            continue;
        if (checkDue && !Due(w, frame))
        {
            list.push_back(w);
            continue;
        }
        Resume(w.slot);
    }
    taken.clear();
}
} // namespace

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine)
{
    const uint32_t index = Allocate();
    Slot& slot = S().slots[index];
    slot.root = routine.Release();
    slot.root.promise().slot = index;
    slot.leaf = slot.root;
    slot.owner = &owner;
    owner.m_routines.push_back(index);
    const RoutineHandle handle{index, slot.generation};
    Resume(index); // the first step runs now
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    State& s = S();
    if (handle.slot == 0 || handle.slot >= s.slots.size())
        return;
    Slot& slot = s.slots[handle.slot];
    if (!slot.inUse || slot.generation != handle.generation)
        return;
    RequestStop(handle.slot);
}

void RoutineScheduler::RequestStop(uint32_t index)
{
    Slot& slot = S().slots[index];
    if (!slot.inUse)
        return;
    DetachFromOwner(index);
    if (slot.running)
        slot.stopRequested = true; // freed when its current step returns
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
    State& s = S();
    if (handle.slot == 0 || handle.slot >= s.slots.size())
        return false;
    const Slot& slot = s.slots[handle.slot];
    return slot.inUse && slot.generation == handle.generation && !slot.finished && !slot.stopRequested;
}

void RoutineScheduler::Wait(uint32_t index, std::coroutine_handle<> leaf, WaitKind kind, double seconds)
{
    State& s = S();
    Slot& slot = s.slots[index];
    slot.leaf = leaf;
    Waiter w{index, slot.generation, kind, Time::FrameCount(), 0.0};
    switch (kind)
    {
    case WaitKind::Seconds:
        w.until = Time::Time() + seconds;
        s.frameWaiters.push_back(w);
        break;
    case WaitKind::SecondsRealtime:
        w.until = Time::UnscaledTime() + seconds;
        s.frameWaiters.push_back(w);
        break;
    case WaitKind::NextFrame:
        s.frameWaiters.push_back(w);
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

void RoutineScheduler::SetLeaf(uint32_t index, std::coroutine_handle<> leaf) { S().slots[index].leaf = leaf; }
void RoutineScheduler::MarkFinished(uint32_t index) { S().slots[index].finished = true; }
bool RoutineScheduler::StopRequested(uint32_t index) { return S().slots[index].stopRequested; }

void RoutineScheduler::ResumeFrameWaiters() { ResumeList(S().frameWaiters, true); }
void RoutineScheduler::ResumeEndOfFrame() { ResumeList(S().endOfFrameWaiters, false); }
void RoutineScheduler::ResumeFixedUpdate() { ResumeList(S().fixedWaiters, false); }

int32_t RoutineScheduler::ActiveCount() { return S().active; }

void RoutineScheduler::Reset()
{
    State& s = S();
    for (uint32_t i = 1; i < s.slots.size(); ++i)
        if (s.slots[i].inUse)
        {
            s.slots[i].owner = nullptr;
            s.slots[i].running = false;
            Free(i);
        }
    s.frameWaiters.clear();
    s.endOfFrameWaiters.clear();
    s.fixedWaiters.clear();
}
} // namespace Engine::Detail
