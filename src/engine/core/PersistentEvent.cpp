/*
 * Runs an event's stored calls and then its runtime listeners, and manages the call list that
 * copies share. Reading hands out the shared list as it is, while a write first gives this event a
 * list of its own, so copies and walks under way stay unchanged. Methods are looked up by name on
 * each Invoke, through the target's type info.
 */
#include "engine/core/PersistentEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine
{
namespace
{
std::string Describe(const PersistentEvent::Call& call)
{
    return "\"" + call.method + "\"";
}

std::string Label(const Object& target)
{
    if (auto* component = dynamic_cast<const Component*>(&target))
        return component->GetType().Name() + " on \"" + component->GameObject().Name() + "\"";
    return "\"" + target.Name() + "\"";
}
} // namespace

const std::vector<PersistentEvent::Call>& PersistentEvent::PersistentCalls() const
{
    // Lets an event without calls return a reference without allocating a list.
    static const std::vector<Call> none;
    return m_calls ? *m_calls : none;
}

std::vector<PersistentEvent::Call>& PersistentEvent::PersistentCalls()
{
    // Use the returned reference at once: after a later copy or during an Invoke, writing through
    // it would change a list that is shared again.
    if (!m_calls)
        m_calls = std::make_shared<std::vector<Call>>();
    else if (m_calls.use_count() > 1) // shared with a copy, or walked by a running Invoke
        m_calls = std::make_shared<std::vector<Call>>(*m_calls);
    return *m_calls;
}

void PersistentEvent::AddPersistentCall(Ref<Object> target, std::string method, MethodArgument argument)
{
    PersistentCalls().push_back({target, std::move(method), std::move(argument)});
}

void PersistentEvent::Invoke() const
{
    // A call may destroy targets or change the list (a button that loads a scene): holding the list
    // makes a change copy it first, so this walk stays valid; the refs turn missing targets into warnings.
    const std::shared_ptr<const std::vector<Call>> calls = m_calls;
    for (const Call& call : calls ? *calls : PersistentCalls())
    {
        Object* target = call.target.Get();
        if (!target)
        {
            Log::Warning("PersistentEvent: the target of " + Describe(call) +
                         " is missing; the call is skipped");
            continue;
        }
        // The target's own type is asked first; a game object that has the method itself does not
        // pass the call on to its components.
        if (const TypeInfo::Invoker* own = target->GetType().FindMethod(call.method))
        {
            (*own)(*target, call.argument);
            continue;
        }
        auto* object = dynamic_cast<GameObject*>(target);
        bool called = false;
        if (object)
        {
            // Weak refs are collected first because a called method may add or destroy components;
            // one destroyed meanwhile reads as none and is passed over.
            std::vector<Ref<Component>> components;
            for (const auto& c : object->Components())
                components.emplace_back(c.get());
            for (const Ref<Component>& ref : components)
                if (Component* component = ref.Get())
                    if (const TypeInfo::Invoker* invoker = component->GetType().FindMethod(call.method))
                    {
                        (*invoker)(*component, call.argument);
                        // One match is enough: if two of three components have the method, both
                        // run and nothing is logged.
                        called = true;
                    }
        }
        if (!called)
            Log::Warning("PersistentEvent: " + Label(*target) + " has no method " + Describe(call) +
                         (object ? " on any component" : "") + "; the call is skipped");
    }
    m_listeners.Send();
}
} // namespace Engine
