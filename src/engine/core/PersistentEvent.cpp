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

void PersistentEvent::AddPersistentCall(Ref<Object> target, std::string method, MethodArgument argument)
{
    m_calls.push_back({target, std::move(method), std::move(argument)});
}

void PersistentEvent::Invoke() const
{
    // A call may destroy targets or change the list (a button that loads a scene); the copy keeps
    // this walk valid and the refs turn missing targets into warnings.
    const std::vector<Call> calls = m_calls;
    for (const Call& call : calls)
    {
        Object* target = call.target.Get();
        if (!target)
        {
            Log::Warning("PersistentEvent: the target of " + Describe(call) +
                         " is missing; the call is skipped");
            continue;
        }
        if (const TypeInfo::Invoker* own = target->GetType().FindMethod(call.method))
        {
            (*own)(*target, call.argument);
            continue;
        }
        auto* object = dynamic_cast<GameObject*>(target);
        bool called = false;
        if (object)
        {
            std::vector<Ref<Component>> components;
            for (const auto& c : object->Components())
                components.emplace_back(c.get());
            for (const Ref<Component>& ref : components)
                if (Component* component = ref.Get())
                    if (const TypeInfo::Invoker* invoker = component->GetType().FindMethod(call.method))
                    {
                        (*invoker)(*component, call.argument);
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
