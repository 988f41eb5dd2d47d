/*
 * Keeps a list of enabled timelines, animators and video players and steps them in that order once
 * per frame. Each member stores its own index in its list, which makes joining and leaving quick
 * and turns repeated calls into no-ops. Event handlers may enable or disable members in the middle
 * of a pass, so leaving blanks an entry, joining appends one, and the lists are closed up after
 * all three loops.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Timeline.h"
#include "engine/animation/VideoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <exception>
#include <string>

namespace Engine
{
namespace
{
// One member's step; an exception (from an event handler) is logged and the pass goes on.
template <class T, class F> void Guarded(T& member, F&& step)
{
    try
    {
        step(member);
    }
    catch (const std::exception& e)
    {
        Log::Error(member.GetType().Name() + " on \"" + member.GameObject().Name() +
                   "\" failed: " + e.what());
    }
}
} // namespace

template <class T> void AnimationSystem::Roster<T>::Add(T& member)
{
    if (member.m_systemSlot >= 0)
        return;
    // Taken before the push, so it is the index the member is about to get; a negative slot means
    // not listed.
    member.m_systemSlot = static_cast<int32_t>(members.size());
    members.push_back(&member);
}

template <class T> void AnimationSystem::Roster<T>::Remove(T& member)
{
    if (member.m_systemSlot < 0)
        return;
    // Blanked rather than erased: erasing would shift later members, making their stored slots
    // wrong and the running loop skip one.
    members[static_cast<size_t>(member.m_systemSlot)] = nullptr;
    member.m_systemSlot = -1;
    ++holes;
}

template <class T> void AnimationSystem::Roster<T>::Compact()
{
    if (holes == 0)
        return;
    size_t out = 0;
    for (T* member : members)
        if (member)
        {
            member->m_systemSlot = static_cast<int32_t>(out);
            // The write position never passes the read position, so no unread entry is overwritten
            // and the order is kept. A, hole, C becomes A, C, and C's slot goes from 2 to 1.
            members[out++] = member;
        }
    members.resize(out);
    holes = 0;
}

AnimationSystem::AnimationSystem()
{
    // Sleeps until the first Get, which members call to register.
    SetSleeping(true);
}

AnimationSystem::~AnimationSystem()
{
    // Members still listed (only at shutdown) must not point at a system that is gone.
    for (Animator* a : m_animators.members)
        if (a)
            a->m_systemSlot = -1;
    for (Timeline* t : m_timelines.members)
        if (t)
            t->m_systemSlot = -1;
    for (VideoPlayer* p : m_players.members)
        if (p)
            p->m_systemSlot = -1;
}

AnimationSystem& AnimationSystem::Get()
{
    AnimationSystem& system = Application::SystemOf<AnimationSystem>();
    system.SetSleeping(false);
    return system;
}

void AnimationSystem::Animate(float deltaTime)
{
    const float unscaled = Time::UnscaledDeltaTime();
    // Members enabled during the pass wait for the next frame.
    const size_t timelines = m_timelines.members.size();
    // Loops by index because a member enabled by a handler can make the vector reallocate. One
    // that leaves and returns during the pass is appended past the saved count, so it also waits a
    // frame.
    for (size_t i = 0; i < timelines; ++i)
        if (Timeline* t = m_timelines.members[i])
            Guarded(*t, [&](Timeline& m) { m.Internal_Animate(deltaTime); });
    const size_t animators = m_animators.members.size();
    for (size_t i = 0; i < animators; ++i)
        if (Animator* a = m_animators.members[i])
            Guarded(*a, [&](Animator& m) { m.Internal_Animate(deltaTime, unscaled); });
    const size_t players = m_players.members.size();
    for (size_t i = 0; i < players; ++i)
        if (VideoPlayer* p = m_players.members[i])
            Guarded(*p, [&](VideoPlayer& m) { m.Internal_Animate(deltaTime); });
    // Closing up waits for all three loops, since a step in one list can remove members of
    // another.
    m_timelines.Compact();
    m_animators.Compact();
    m_players.Compact();
}

void AnimationSystem::Add(Animator& animator)
{
    m_animators.Add(animator);
}
void AnimationSystem::Remove(Animator& animator)
{
    m_animators.Remove(animator);
}
void AnimationSystem::Add(Timeline& timeline)
{
    m_timelines.Add(timeline);
}
void AnimationSystem::Remove(Timeline& timeline)
{
    m_timelines.Remove(timeline);
}
void AnimationSystem::Add(VideoPlayer& player)
{
    m_players.Add(player);
}
void AnimationSystem::Remove(VideoPlayer& player)
{
    m_players.Remove(player);
}

int32_t AnimationSystem::AnimatorCount() const
{
    // Holes are subtracted, so the count is right in the middle of a pass too.
    return static_cast<int32_t>(m_animators.members.size() - m_animators.holes);
}
} // namespace Engine
