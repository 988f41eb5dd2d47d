/*
 * Sends the static gameplay events and compares what a listener heard with an expected list; the
 * listener's methods append strings to one shared vector. The single test runs in stages: sends
 * with nobody listening, sends with one delegate added twice, then sends as the delegates are
 * taken out again. Each stage depends on the delegates the stage before left in the events, so the
 * order of the blocks matters.
 */
#include "game/GameplayEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_heard;

class Listener
{
public:
    void OnGameStarted() { g_heard.push_back("started"); }
    void OnView(int32_t index) { g_heard.push_back("view " + std::to_string(index)); }
};
} // namespace

TEST(GameplayEvents, SendsReachEachAddedListenerOnceForEveryTimeItWasAdded)
{
    g_heard.clear();
    // Nobody listening: nothing happens, nothing throws.
    GameplayEvents::SendGameStartedEvent();
    GameplayEvents::SendRestartGameEvent();
    GameplayEvents::SendGameOverEvent();
    GameplayEvents::SendLevelCompleteEvent();
    GameplayEvents::SendStageCompleteEvent();
    GameplayEvents::SendUpdateCameraViewEvent(2);
    EXPECT_TRUE(g_heard.empty());

    Listener listener;
    const Engine::BasicDelegate started{&listener, &Listener::OnGameStarted};
    const Engine::IntDelegate view{&listener, &Listener::OnView};
    GameplayEvents::GameStarted.Add(started);
    GameplayEvents::GameStarted.Add(started);
    GameplayEvents::UpdateCameraView.Add(view);
    GameplayEvents::SendGameStartedEvent();
    GameplayEvents::SendUpdateCameraViewEvent(1);
    GameplayEvents::SendGameOverEvent(); // another event's listeners are not touched
    EXPECT_EQ(g_heard, (std::vector<std::string>{"started", "started", "view 1"}));

    g_heard.clear();
    // Remove takes out one of the two equal entries, so the next send is heard once, not twice or
    // never.
    GameplayEvents::GameStarted.Remove(started);
    GameplayEvents::SendGameStartedEvent();
    EXPECT_EQ(g_heard, (std::vector<std::string>{"started"}));

    // The events are static and outlive this test, while the delegates point at a local listener,
    // so all are removed before it goes.
    GameplayEvents::GameStarted.Remove(started);
    GameplayEvents::UpdateCameraView.Remove(view);
    g_heard.clear();
    GameplayEvents::SendGameStartedEvent();
    GameplayEvents::SendUpdateCameraViewEvent(0);
    EXPECT_TRUE(g_heard.empty());
}
