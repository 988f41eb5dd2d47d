/*
 * Drives a state machine through its requests and compares what it did. SetState only notes a
 * request; the next Update carries it out, running the old state's exit, the new state's enter and
 * the new state's update function in one call. The functions write each call down, and whole lists
 * are compared, so a wrong order or an extra call fails just as a missing one does. A World is
 * built first in each test.
 */
#include "gameplay/motion/StateMachine.h"

#include "engine/core/Log.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using PXGameplay::StateMachine;

enum class State
{
    IDLE,
    RUN,
    JUMP,
    COUNT,
};

// A machine over State whose functions write "Enter RUN", "Update RUN", "Exit RUN" with the state
// time of the moment.
struct Recorder
{
    // COUNT is 3, so the ids are 0 to 2. A state added before COUNT also needs a name and a higher
    // loop bound in the constructor, or it stays unregistered.
    StateMachine machine{State::COUNT};
    std::vector<std::string> calls;

    // The functions hold this, so a Recorder must stay where it was built: a copy's machine would
    // still write into the first one's calls.
    Recorder()
    {
        const char* names[] = {"IDLE", "RUN", "JUMP"};
        for (int i = 0; i < 3; ++i)
        {
            const std::string name = names[i];
            machine.RegisterState(
                static_cast<State>(i), [this, name] { calls.push_back("Enter " + name); },
                [this, name]
                { calls.push_back("Update " + name + " " + std::to_string(machine.GetStateTime())); },
                [this, name] { calls.push_back("Exit " + name); });
        }
    }
};
} // namespace

TEST(StateMachine, ARequestIsCarriedOutAtTheNextUpdateWithEnterAndFirstUpdateTogether)
{
    Engine::Testing::World world(0.5);
    world.Step();
    Recorder r;
    r.machine.SetState(State::RUN);
    r.machine.SetState(State::JUMP); // only the last request counts
    EXPECT_EQ(r.machine.GetState(), -1);
    EXPECT_TRUE(r.calls.empty());

    r.machine.Update();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"Enter JUMP", "Update JUMP 0.000000"}));
    EXPECT_TRUE(r.machine.IsState(State::JUMP));
    EXPECT_EQ(r.machine.GetLastState(), -1);

    r.calls.clear();
    r.machine.SetState(State::JUMP); // the current state: nothing happens, the time goes on
    // The world is not stepped between the two Updates, yet the state time goes from 0 to 0.5:
    // Update itself adds the frame's length, after the update function has read the time.
    r.machine.Update();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"Update JUMP 0.500000"}));

    r.calls.clear();
    r.machine.SetState(State::IDLE);
    EXPECT_TRUE(r.machine.IsState(State::JUMP)); // the pending request does not count
    r.machine.Update();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"Exit JUMP", "Enter IDLE", "Update IDLE 0.000000"}));
    EXPECT_EQ(r.machine.GetLastState(), static_cast<int32_t>(State::JUMP));
    EXPECT_FALSE(r.machine.IsState(State::JUMP));
    EXPECT_EQ(r.machine.GetState(), static_cast<int32_t>(State::IDLE));
}

TEST(StateMachine, RequestsFromInsideTheFunctionsFollowTheirRules)
{
    Engine::Testing::World world;
    StateMachine machine(3);
    std::vector<std::string> calls;
    // An exit that asks for another state: that state is entered instead, in the same step.
    machine.RegisterState(0, {}, {},
                          [&]
                          {
                              calls.push_back("exit 0");
                              machine.SetState(2);
                          });
    // An enter that asks for another state: it waits for the next step (one transition per step).
    machine.RegisterState(1,
                          [&]
                          {
                              calls.push_back("enter 1");
                              machine.SetState(0);
                          });
    machine.RegisterState(2, [&] { calls.push_back("enter 2"); });

    machine.SetState(1);
    machine.Update();
    EXPECT_EQ(machine.GetState(), 1);
    machine.Update();
    EXPECT_EQ(machine.GetState(), 0);
    // State 0 is current and 1 is requested, but the exit of 0 puts 2 in its place. So 1 is not
    // entered this time, and the last state is 0.
    machine.SetState(1);
    machine.Update();
    EXPECT_EQ(machine.GetState(), 2);
    EXPECT_EQ(machine.GetLastState(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter 1", "exit 0", "enter 2"}));
}

TEST(StateMachine, EmptyStatesRunAndNothingHappensBeforeTheFirstRequest)
{
    Engine::Testing::World world;
    StateMachine machine(2);
    machine.Update(); // no state yet: only the time runs
    EXPECT_EQ(machine.GetState(), -1);
    machine.RegisterState(1);
    machine.SetState(1);
    machine.Update();
    EXPECT_EQ(machine.GetState(), 1);
    // A machine of 2 takes the ids 0 and 1. The 2 is one past the end, and -1, which GetState
    // gives for no state, cannot be registered.
    EXPECT_THROW(machine.SetState(2), std::out_of_range);
    EXPECT_THROW(machine.RegisterState(-1), std::out_of_range);
}

TEST(StateMachine, DebugLogsTheRequestAndTheTransition)
{
    Engine::Testing::World world;
    Engine::Log::SetConsoleEnabled(false);
    std::vector<std::string> lines;
    const int token = Engine::Log::AddListener(
        [&](const std::string& message, const std::string&, Engine::LogType) { lines.push_back(message); });
    StateMachine machine(3, true);
    machine.SetState(0);
    machine.Update();
    // Drops what the first request and the move into state 0 logged, so that only the change from
    // 0 to 2 is compared.
    lines.clear();
    machine.SetState(2);
    machine.Update();
    Engine::Log::RemoveListener(token);
    Engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(lines, (std::vector<std::string>{"SET From 0 to 2", "From 0 to 2"}));
}
