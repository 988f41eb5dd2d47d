#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace PXGameplay
{
// A table-driven state machine its owner steps once a frame. States are the values 0..n-1 of an
// enumeration the owner picks; each may have an enter, an update and an exit function. A change of
// state is only recorded when asked for and carried out at the next Update, so enter and exit
// functions always run inside a step, never inside the caller that asked for the change.
class StateMachine
{
public:
    using Function = std::function<void()>;

    // n is the value of nStates: pass the enumeration's count member.
    template <class E>
    explicit StateMachine(E nStates) requires std::is_enum_v<E>
        : StateMachine(static_cast<int32_t>(nStates), false)
    {
    }
    explicit StateMachine(int32_t nStates, bool debug = false);

    // Replaces the functions of a state; any of them may be empty. std::out_of_range outside 0..n-1.
    template <class S>
    void RegisterState(S state, Function onEnter = {}, Function onUpdate = {}, Function onExit = {})
    {
        RegisterStateAt(static_cast<int32_t>(state), std::move(onEnter), std::move(onUpdate),
                        std::move(onExit));
    }
    // Carried out at the next Update; std::out_of_range outside 0..n-1.
    template <class S> void SetState(S state) { SetStateAt(static_cast<int32_t>(state)); }
    // The state being run (a pending request does not count).
    template <class S> bool IsState(S state) const { return static_cast<int32_t>(state) == m_currentState; }

    // -1 before the first transition.
    int32_t GetState() const { return m_currentState; }
    int32_t GetLastState() const { return m_lastState; }
    // Seconds of scaled game time in the current state.
    float GetStateTime() const { return m_time; }

    // One step: at most one transition (exit of the old state, enter of the new one with its state
    // time reset), then the current state's update. Before any state was set only the time runs.
    void Update();
    void Execute(const Function& f) const;

private:
    void RegisterStateAt(int32_t state, Function onEnter, Function onUpdate, Function onExit);
    void SetStateAt(int32_t state);
    void CheckState(int32_t state, const char* operation) const;
    bool InRange(int32_t state) const
    {
        return state >= 0 && state < static_cast<int32_t>(m_onEnterFunc.size());
    }

    int32_t m_currentState = -1;
    int32_t m_NextState = -1;
    int32_t m_lastState = -1;
    bool m_debug = false;
    std::vector<Function> m_onEnterFunc;
    std::vector<Function> m_onExitFunc;
    std::vector<Function> m_onUpdateFunc;
    float m_time = 0.0f;
};
} // namespace PXGameplay
