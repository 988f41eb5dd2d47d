/*
 * Checks where log messages go: to standard output or standard error while the console is on, and
 * to the registered listeners even when it is off. The log is shared by the tests, so the fixture
 * keeps the token of each listener added through Listen, and its TearDown undoes what a test
 * changed. Record builds on Listen to collect messages for comparison.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Engine::Log;
using Engine::LogType;

// Leaves out the second string a listener is given, which these tests ignore.
struct Received
{
    std::string message;
    LogType type;
};

// Removes whatever listeners a test added and restores the console.
class LogTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Some tests have already removed a listener themselves, so this relies on a second
        // removal of the same token doing no harm.
        for (int token : m_tokens)
        {
            Log::RemoveListener(token);
        }
        Log::SetConsoleEnabled(true);
    }

    int Listen(Log::Listener listener)
    {
        m_tokens.push_back(Log::AddListener(std::move(listener)));
        return m_tokens.back();
    }

    // The vector is captured by reference, so it must exist for as long as messages can reach this
    // listener.
    int Record(std::vector<Received>& into)
    {
        return Listen(
            [&into](const std::string& message, const std::string&, LogType type) {
                into.push_back({message, type});
            });
    }

    std::vector<int> m_tokens;
};
} // namespace

TEST_F(LogTest, InformationGoesToStandardOutputAndProblemsToStandardError)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::Info("ready");
    Log::Warning("slow frame");
    Log::Error("Resources: \"X\" not found; nothing is shown");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "ready\n");
    EXPECT_EQ(err, "slow frame\nResources: \"X\" not found; nothing is shown\n");

    Log::SetConsoleEnabled(false);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::Info("quiet");
    Log::Error("quiet");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(LogTest, ListenersGetEachMessageWithItsTypeUntilRemoved)
{
    Log::SetConsoleEnabled(false);
    std::vector<Received> received;
    const int token = Record(received);
    Log::Info("a");
    Log::Warning("b");
    Log::Error("c");
    Log::Exception(std::out_of_range("no key"));
    Log::RemoveListener(token);
    Log::Info("after removal");

    // Five messages were logged, but the last came after the removal, so four arrive.
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].type, LogType::Log);
    EXPECT_EQ(received[1].type, LogType::Warning);
    EXPECT_EQ(received[2].type, LogType::Error);
    EXPECT_EQ(received[2].message, "c");
    EXPECT_EQ(received[3].type, LogType::Exception);
    // The text joins the exception's type name and its what().
    EXPECT_EQ(received[3].message, "std::out_of_range: no key");
}

TEST_F(LogTest, ListenerThatLogsIsNotCalledAgainForItsOwnMessage)
{
    Log::SetConsoleEnabled(false);
    int calls = 0;
    std::vector<Received> others;
    Listen(
        [&](const std::string& message, const std::string&, LogType)
        {
            ++calls;
            // Logs from inside a send. If this reached the listener again it would recurse without
            // end; the other listener does not get it either, as the size of others shows.
            Log::Warning("viewer saw: " + message);
        });
    Record(others);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::SetConsoleEnabled(true);
    Log::Info("hello");
    Log::SetConsoleEnabled(false);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "hello\n");

    EXPECT_EQ(calls, 1);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].message, "hello");
    // The nested message still reaches the console.
    EXPECT_EQ(err, "viewer saw: hello\n");
}

TEST_F(LogTest, ListenersChangedDuringASendAreSafe)
{
    Log::SetConsoleEnabled(false);
    std::vector<std::string> calls;
    int second = 0;
    int self = 0;
    // The lambda reads self and second by reference because both tokens are assigned only after
    // Listen returns, which is still before the first message.
    self = Listen(
        [&](const std::string& message, const std::string&, LogType)
        {
            calls.push_back("first:" + message);
            if (message == "one")
            {
                Log::RemoveListener(self);   // itself
                Log::RemoveListener(second); // a later one: not called for this message
                Listen([&](const std::string& m, const std::string&, LogType)
                       { calls.push_back("added:" + m); });
            }
        });
    second = Listen([&](const std::string& message, const std::string&, LogType)
                    { calls.push_back("second:" + message); });

    Log::Info("one");
    Log::Info("two");
    // "one" reaches only the first listener: the second is removed before its turn, and the added
    // one joins too late for that message. "two" then finds only the added one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:one", "added:two"}));
}

TEST_F(LogTest, ThrowingListenerDoesNotStopTheOthers)
{
    Log::SetConsoleEnabled(false);
    std::vector<Received> received;
    // Registered ahead of the recorder, so "boom" is recorded only if the send carries on past the
    // exception.
    Listen([](const std::string&, const std::string&, LogType) { throw std::runtime_error("viewer broke"); });
    Record(received);
    EXPECT_NO_THROW(Log::Error("boom"));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, "boom");
}
