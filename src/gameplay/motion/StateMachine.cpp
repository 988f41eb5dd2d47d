/*
 * Steps a set of states through three function tables indexed by state number. SetState only
 * writes the requested state; Update compares it with the current one and runs exit, enter and
 * update in that order. Both numbers start at -1, so nothing runs until a first request.
 */
#include "gameplay/motion/StateMachine.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <stdexcept>
#include <string>

namespace PXGameplay
{
// A negative count gives empty tables, so every state is then rejected.
StateMachine::StateMachine(int32_t nStates, bool debug)
    : m_debug(debug), m_onEnterFunc(static_cast<size_t>(nStates > 0 ? nStates : 0)),
      m_onExitFunc(m_onEnterFunc.size()), m_onUpdateFunc(m_onEnterFunc.size())
{
}

void StateMachine::CheckState(int32_t state, const char* operation) const
{
    if (!InRange(state))
        throw std::out_of_range(std::string("StateMachine.") + operation + ": state " +
                                std::to_string(state) + " is outside 0.." +
                                std::to_string(static_cast<int32_t>(m_onEnterFunc.size()) - 1));
}

void StateMachine::RegisterStateAt(int32_t state, Function onEnter, Function onUpdate, Function onExit)
{
    CheckState(state, "RegisterState");
    const auto index = static_cast<size_t>(state);
    m_onEnterFunc[index] = std::move(onEnter);
    m_onUpdateFunc[index] = std::move(onUpdate);
    m_onExitFunc[index] = std::move(onExit);
}

void StateMachine::SetStateAt(int32_t state)
{
    CheckState(state, "SetState");
    // The engine log, not a Debugger channel: the flag is the owner's switch for these lines.
    if (m_debug)
        Engine::Log::Info("SET From " + std::to_string(m_currentState) + " to " + std::to_string(state));
    // A later request before the next Update overwrites this one, and requesting the current state
    // cancels a pending change.
    m_NextState = state;
}

void StateMachine::Update()
{
    m_time += Engine::Time::DeltaTime();
    if (m_currentState != m_NextState)
    {
        if (m_currentState >= 0)
            Execute(m_onExitFunc[static_cast<size_t>(m_currentState)]);
        // Read after the exit function, so a request it made is the one carried out.
        const int32_t next = m_NextState;
        if (m_debug)
            Engine::Log::Info("From " + std::to_string(m_currentState) + " to " + std::to_string(next));
        // Both numbers change before the enter function runs, so it already sees the new state and
        // the one just left. A request it makes waits for the next Update.
        m_lastState = m_currentState;
        m_currentState = next;
        Execute(m_onEnterFunc[static_cast<size_t>(m_currentState)]);
        // Reset after the enter function, which therefore still reads the old state's time; the
        // first update of the new state reads 0.
        m_time = 0.0f;
    }
    if (m_currentState >= 0)
        Execute(m_onUpdateFunc[static_cast<size_t>(m_currentState)]);
}

void StateMachine::Execute(const Function& f) const
{
    if (f)
        f();
}
} // namespace PXGameplay
