#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Type.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine
{
class Object;

// An event whose calls are set in asset files: each names a target (a component, or a game object,
// meaning every component on it) and a method registered with ENGINE_METHODS, with an optional
// argument. Listeners added at run time are called after the persistent calls. Copying an event (a
// field copied by Instantiate) copies the persistent calls only. The calls are shared until one side
// changes them, so Invoke walks them without a copy and a call that changes the list (a button that
// loads a scene) changes a copy of its own.
class PersistentEvent
{
public:
    struct Call
    {
        Ref<Object> target;
        std::string method;
        MethodArgument argument;
    };

    PersistentEvent() = default;
    PersistentEvent(const PersistentEvent& other) : m_calls(other.m_calls) {}
    PersistentEvent& operator=(const PersistentEvent& other)
    {
        m_calls = other.m_calls;
        return *this;
    }

    // A call whose target is gone or lacks the method is skipped with one warning; the rest still run.
    void Invoke() const;

    void AddListener(const BasicDelegate& listener) { m_listeners.Add(listener); }
    // A callable without an owner key; only RemoveAllListeners takes it away again.
    template <class F>
    void AddListener(F&& callable) requires(!std::is_convertible_v<F, BasicDelegate> &&
                                            std::is_invocable_v<F&>)
    {
        m_listeners.Add(BasicDelegate(this, m_nextTag++, std::forward<F>(callable)));
    }
    bool RemoveListener(const BasicDelegate& listener) { return m_listeners.Remove(listener); }
    // Runtime listeners only; the persistent calls stay.
    void RemoveAllListeners() { m_listeners.Clear(); }
    int32_t ListenerCount() const { return m_listeners.Count(); }

    void AddPersistentCall(Ref<Object> target, std::string method, MethodArgument argument = {});
    int32_t GetPersistentEventCount() const { return static_cast<int32_t>(PersistentCalls().size()); }
    const std::vector<Call>& PersistentCalls() const;
    // The list made this event's own first.
    std::vector<Call>& PersistentCalls();

private:
    std::shared_ptr<std::vector<Call>> m_calls; // none while there are no calls
    Event<> m_listeners;
    int32_t m_nextTag = 1;
};
} // namespace Engine
