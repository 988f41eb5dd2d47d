#pragma once
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/PersistentEvent.h"

#include <string>
#include <type_traits>

namespace Engine
{
class Collider;
class Collider2D;
} // namespace Engine

namespace PXGameplay
{
// A designer-wired event that is raised with a value. In asset files it reads like a persistent event
// (a list of target + method calls). Raising it runs the wired calls first: for a text event a call set
// up without an argument of its own is handed the raised text; other values cannot travel through a
// wired call, which then runs with its own argument. Then the listeners added in code get the value.
// Registration files that load such fields include gameplay/motion/ArgumentEventCodec.h.
template <class Arg> class ArgumentEvent
{
public:
    using Listener = Engine::Delegate<void(Arg)>;

    ArgumentEvent() = default;
    // A copy (a field copied by Instantiate) copies the wired calls only.
    ArgumentEvent(const ArgumentEvent& other) : m_calls(other.m_calls) {}
    ArgumentEvent& operator=(const ArgumentEvent& other)
    {
        m_calls = other.m_calls;
        return *this;
    }

    void Invoke(Arg value) const
    {
        if constexpr (std::is_same_v<std::remove_cvref_t<Arg>, std::string>)
        {
            Engine::PersistentEvent calls = m_calls;
            for (Engine::PersistentEvent::Call& call : calls.PersistentCalls())
                if (call.argument.kind == Engine::MethodArgument::Kind::None)
                {
                    call.argument.kind = Engine::MethodArgument::Kind::String;
                    call.argument.stringValue = value;
                }
            calls.Invoke();
        }
        else
            m_calls.Invoke();
        m_listeners.Send(value);
    }

    void AddListener(const Listener& listener) { m_listeners.Add(listener); }
    bool RemoveListener(const Listener& listener) { return m_listeners.Remove(listener); }
    // Code listeners only; the wired calls stay.
    void RemoveAllListeners() { m_listeners.Clear(); }

    Engine::PersistentEvent& Persistent() { return m_calls; }
    const Engine::PersistentEvent& Persistent() const { return m_calls; }

private:
    Engine::PersistentEvent m_calls;
    Engine::Event<Arg> m_listeners;
};

using StringEvent = ArgumentEvent<std::string>;
using ColliderEvent = ArgumentEvent<Engine::Collider&>;
using Collider2DEvent = ArgumentEvent<Engine::Collider2D&>;
} // namespace PXGameplay
