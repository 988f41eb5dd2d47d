#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace Engine
{
// Sends an event to the handlers of one object, or to the first object up the hierarchy that has one.
namespace ExecuteEvents
{
template <class Handler> bool CanHandle(const Engine::GameObject& object)
{
    for (const auto& component : object.Components())
        if (dynamic_cast<Handler*>(component.get()))
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get());
                behaviour && behaviour->IsActiveAndEnabled())
                return true;
    return false;
}

// Calls `call(handler)` on every enabled behaviour of `target` that implements Handler; true when
// there was one. Handlers are collected first, so one that changes the object's components does not
// disturb the walk.
template <class Handler, class Call> bool Execute(Engine::GameObject* target, Call&& call)
{
    if (!target || !target->ActiveInHierarchy())
        return false;
    std::vector<Ref<Behaviour>> handlers;
    for (const auto& component : target->Components())
        if (dynamic_cast<Handler*>(component.get()))
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get());
                behaviour && behaviour->IsActiveAndEnabled())
                handlers.emplace_back(behaviour);
    for (const Ref<Behaviour>& ref : handlers)
        if (Behaviour* behaviour = ref.Get(); behaviour && behaviour->IsActiveAndEnabled())
            call(*dynamic_cast<Handler*>(behaviour));
    return !handlers.empty();
}

// The first object from `start` up that handles the event; none when there is none.
template <class Handler> Engine::GameObject* GetEventHandler(Engine::GameObject* start)
{
    for (Engine::GameObject* o = start; o; o = o->ParentObject())
        if (CanHandle<Handler>(*o))
            return o;
    return nullptr;
}

// Sends the event to the first handling object from `start` up and returns it.
template <class Handler, class Call>
Engine::GameObject* ExecuteHierarchy(Engine::GameObject* start, Call&& call)
{
    Engine::GameObject* target = GetEventHandler<Handler>(start);
    Execute<Handler>(target, call);
    return target;
}
} // namespace ExecuteEvents
} // namespace Engine
