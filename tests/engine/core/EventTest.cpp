/*
 * Checks how Engine::Event keeps and calls its listeners, and how delegates are compared so that
 * they can be removed again. Free functions and Listener methods append to the shared g_calls, and
 * CallsOf sends once and returns what that send added, so most tests compare one list of names.
 * Other tests change the event from inside a listener. The EventThreads tests count hits in Tally
 * objects while several threads use one event.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The one log that the free functions and all Listener methods write to. SetUp and CallsOf clear
// it, so a test that sends directly sees everything since the last clear.
std::vector<std::string> g_calls;

void First()
{
    g_calls.push_back("first");
}
void Second()
{
    g_calls.push_back("second");
}
void Number(int32_t v)
{
    g_calls.push_back(std::to_string(v));
}

class Listener
{
public:
    explicit Listener(std::string name) : m_name(std::move(name)) {}

    // Each method adds its own suffix to the name, so the log shows which object was called and
    // through which function.
    void Hear() { g_calls.push_back(m_name); }
    void HearOther() { g_calls.push_back(m_name + ".other"); }
    void Peek() const { g_calls.push_back(m_name + ".const"); }
    void HearNoexcept() noexcept { g_calls.push_back(m_name + ".noexcept"); }
    virtual void Speak() { g_calls.push_back(m_name + ".base"); }
    virtual ~Listener() = default;

    const std::string m_name;
};

class LoudListener : public Listener
{
public:
    using Listener::Listener;
    void Speak() override { g_calls.push_back(m_name + ".loud"); }
};

class EventTest : public ::testing::Test
{
protected:
    void SetUp() override { g_calls.clear(); }

    // What one send calls, in order.
    template <typename... Args>
    std::vector<std::string> CallsOf(const Engine::Event<Args...>& event, const Args&... args)
    {
        // Cleared first, so the result holds this send alone. When a listener throws, the return
        // is never reached; the throwing test therefore calls Send itself and reads g_calls.
        g_calls.clear();
        event.Send(args...);
        return g_calls;
    }

    using Calls = std::vector<std::string>;
};

// Static events must be usable from other statics' constructors, whatever the order of start-up.
constinit Engine::Event<> s_staticEvent;
} // namespace

TEST_F(EventTest, SendingWithNoListenersDoesNothing)
{
    Engine::Event<int32_t> event;
    EXPECT_EQ(event.Count(), 0);
    EXPECT_FALSE(event.HasListeners());
    event.Send(3);
    EXPECT_FALSE(event.Remove(&Number));

    // An event emptied again must behave like one that never had a listener.
    event.Add(&Number);
    event.Remove(&Number);
    EXPECT_FALSE(event.HasListeners());
    EXPECT_EQ(CallsOf(event, 3), Calls{});
    EXPECT_EQ(CallsOf(s_staticEvent), Calls{});
}

TEST_F(EventTest, ListenersAreCalledInTheOrderAdded)
{
    Engine::Event<> event;
    Listener a("a");
    // The expected order follows neither the names nor the kind of listener, so only the order of
    // the Add calls can produce it.
    event.Add(&Second);
    event.Add({&a, &Listener::Hear});
    event.Add(&First);
    EXPECT_EQ(CallsOf(event), (Calls{"second", "a", "first"}));
    EXPECT_EQ(event.Count(), 3);
}

TEST_F(EventTest, AListenerAddedTwiceIsCalledTwiceUntilRemovedOnce)
{
    Engine::Event<> event;
    Listener a("a");
    event += &First;
    event += {&a, &Listener::Hear};
    event += &First;
    EXPECT_EQ(CallsOf(event), (Calls{"first", "a", "first"}));

    // Removal takes the last match: first, a, first becomes first, a. Taking the earlier copy
    // would leave a, first.
    event -= &First;
    EXPECT_EQ(CallsOf(event), (Calls{"first", "a"})); // the later copy went
    // Remove reports whether it found a match: true for the one copy left, then false.
    EXPECT_TRUE(event.Remove(&First));
    EXPECT_FALSE(event.Remove(&First));
    EXPECT_EQ(CallsOf(event), Calls{"a"});
}

TEST_F(EventTest, MemberListenersOfTwoObjectsOfOneClassAreRemovedSeparately)
{
    Engine::Event<> event;
    Listener a("a");
    Listener b("b");
    event.Add({&a, &Listener::Hear});
    event.Add({&b, &Listener::Hear});
    event.Add({&a, &Listener::HearOther});

    // A member listener is identified by object and method together, so neither b's Hear nor a's
    // HearOther may go with it.
    event.Remove({&a, &Listener::Hear});
    EXPECT_EQ(CallsOf(event), (Calls{"b", "a.other"}));
    event.Remove({&b, &Listener::Hear});
    EXPECT_EQ(CallsOf(event), Calls{"a.other"});
}

TEST_F(EventTest, MemberListenersBindConstNoexceptAndInheritedFunctions)
{
    Engine::Event<> event;
    Listener a("a");
    const Listener c("c");
    LoudListener loud("l");
    // A const object can be bound only to a const method; the next line binds the same method to a
    // non-const object.
    event.Add({&c, &Listener::Peek});
    event.Add({&a, &Listener::Peek});
    event.Add({&a, &Listener::HearNoexcept});
    event.Add({&loud, &Listener::Speak}); // a base's virtual function calls the override
    event.Add({&loud, &Listener::Hear});
    EXPECT_EQ(CallsOf(event), (Calls{"c.const", "a.const", "a.noexcept", "l.loud", "l"}));

    // Bound through the derived pointer or the base pointer, it is the same listener.
    EXPECT_TRUE(event.Remove({static_cast<Listener*>(&loud), &Listener::Speak}));
    EXPECT_EQ(CallsOf(event), (Calls{"c.const", "a.const", "a.noexcept", "l"}));
}

// Remove finds its listener by this comparison, so the rows also state which delegate can remove
// which. For a lambda, the owner and the tag count and the code inside does not: two different
// lambdas under &key1 without a tag are equal.
TEST_F(EventTest, DelegatesAreEqualWhenBoundToTheSameThing)
{
    using D = Engine::BasicDelegate;
    Listener a("a");
    Listener b("b");
    int key1 = 0;
    int key2 = 0;
    // One lambda serves both sides of several rows, so only the owner or the tag can make them
    // differ.
    auto lambda = [] {};
    struct Case
    {
        const char* what;
        D left;
        D right;
        bool equal;
    };
    // A Key carries an owner and a tag but no function, and still equals the lambda delegate made
    // with the same pair. An object used as a lambda's owner differs from the same object used as
    // a method's target. A null function pointer gives the same empty delegate as the default
    // constructor.
    const Case cases[] = {
        {"same free function", D(&First), D(&First), true},
        {"other free function", D(&First), D(&Second), false},
        {"same object and method", D(&a, &Listener::Hear), D(&a, &Listener::Hear), true},
        {"same object, other method", D(&a, &Listener::Hear), D(&a, &Listener::HearOther), false},
        {"other object, same method", D(&a, &Listener::Hear), D(&b, &Listener::Hear), false},
        {"same owner and tag, other lambdas", D(&key1, [] {}), D(&key1, [] { First(); }), true},
        {"same owner, other tag", D(&key1, 1, lambda), D(&key1, 2, lambda), false},
        {"other owner, same lambda", D(&key1, lambda), D(&key2, lambda), false},
        {"owner key and its lambda", D::Key(&key1, 4), D(&key1, 4, lambda), true},
        {"object as owner vs as method target", D(&a, lambda), D(&a, &Listener::Hear), false},
        {"free function vs empty", D(&First), D(), false},
        {"two empties", D(), D(static_cast<void (*)()>(nullptr)), true},
    };
    for (const Case& c : cases)
    {
        // Compared both ways round, because equality must not depend on which side holds the key
        // or the empty delegate.
        EXPECT_EQ(c.left == c.right, c.equal) << c.what;
        EXPECT_EQ(c.right == c.left, c.equal) << c.what;
    }
}

TEST_F(EventTest, LambdasAreRemovedByTheirOwnerKeyAndTag)
{
    Engine::Event<int32_t> event;
    int owner = 0;
    std::vector<int32_t> heard;
    // Added without a tag, so a key for tag 1 does not match it, and a key without a tag does not
    // match the two below.
    event.Add({&owner, [&](int32_t v) { heard.push_back(v); }});
    event.Add({&owner, 1, [&](int32_t v) { heard.push_back(v * 10); }});
    event.Add({&owner, 1, [&](int32_t v) { heard.push_back(v * 100); }});

    event.Send(2);
    EXPECT_EQ(heard, (std::vector<int32_t>{2, 20, 200}));

    // One key matches both tag-1 lambdas; removal takes the later.
    EXPECT_TRUE(event.Remove(Engine::IntDelegate::Key(&owner, 1)));
    heard.clear();
    event.Send(3);
    EXPECT_EQ(heard, (std::vector<int32_t>{3, 30}));

    // Takes the untagged lambda. The second call finds nothing although a tag-1 lambda of the same
    // owner is still listed, which is the 1 counted below.
    EXPECT_TRUE(event.Remove(Engine::IntDelegate::Key(&owner)));
    EXPECT_FALSE(event.Remove(Engine::IntDelegate::Key(&owner)));
    EXPECT_EQ(event.Count(), 1);
}

TEST_F(EventTest, AMutableLambdaKeepsOneStateAcrossCopiesOfTheList)
{
    Engine::Event<> event;
    int owner = 0;
    std::vector<int> seen;
    // The counter lives inside the lambda. If every copy of the delegate had its own, a call
    // through one copy would not advance the others; 1, 2, 3 shows that the sends share one state.
    event.Add({&owner, [&seen, n = 0]() mutable { seen.push_back(++n); }});
    event.Send();
    event.Add(&First); // copies the list, and the delegate with it
    event.Send();
    event.Remove(&First);
    event.Send();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(EventTest, ArgumentsReachEveryListener)
{
    Engine::Event<std::string> byValue;
    int owner = 0;
    std::vector<std::string> heard;
    byValue.Add({&owner, 1,
                 [&](std::string s)
                 {
                     s += "!";
                     heard.push_back(s);
                 }});
    byValue.Add({&owner, 2, [&](std::string s) { heard.push_back(s); }});
    byValue.Send("cut");
    EXPECT_EQ(heard, (std::vector<std::string>{"cut!", "cut"})); // each listener has its own copy

    Engine::Event<std::string&, bool> byReference;
    // Both listeners get the caller's own string: the first makes it "A" and the second, seeing
    // that change, makes it "Ab".
    byReference.Add({&owner, [](std::string& s, bool loud) { s += loud ? "A" : "a"; }});
    byReference.Add({&owner, 1, [](std::string& s, bool loud) { s += "b"; }});
    std::string log;
    byReference.Send(log, true);
    EXPECT_EQ(log, "Ab");
}

TEST_F(EventTest, AListenerRemovedDuringASendIsStillCalledInThatSend)
{
    Engine::Event<> event;
    Listener b("b");
    int owner = 0;
    // Removes b while the send is running. That send keeps to the list it started with and still
    // reaches b, so a removed listener's object must stay alive until the running send is over.
    event.Add({&owner, [&]
               {
                   g_calls.push_back("remover");
                   event.Remove({&b, &Listener::Hear});
               }});
    event.Add({&b, &Listener::Hear});
    EXPECT_EQ(CallsOf(event), (Calls{"remover", "b"}));
    EXPECT_EQ(CallsOf(event), Calls{"remover"});
}

TEST_F(EventTest, AListenerAddedDuringASendIsFirstCalledInTheNextSend)
{
    Engine::Event<> event;
    int owner = 0;
    // Every send adds one more First. The first send runs with the adder alone; the second finds
    // adder, first and adds another, which makes 3 in the end.
    event.Add({&owner, [&]
               {
                   g_calls.push_back("adder");
                   event.Add(&First);
               }});
    EXPECT_EQ(CallsOf(event), Calls{"adder"});
    EXPECT_EQ(CallsOf(event), (Calls{"adder", "first"}));
    EXPECT_EQ(event.Count(), 3);
}

TEST_F(EventTest, AListenerMayClearTheEventItIsCalledFrom)
{
    Engine::Event<> event;
    int owner = 0;
    // The lambda takes its own delegate off the event while it is being called, together with the
    // First that is still to come.
    event.Add({&owner, [&] { event.Clear(); }});
    event.Add(&First);
    EXPECT_EQ(CallsOf(event), Calls{"first"}); // the send keeps its list alive
    EXPECT_FALSE(event.HasListeners());
    EXPECT_EQ(CallsOf(event), Calls{});
}

TEST_F(EventTest, AThrowingListenerEndsTheSendAndStaysListed)
{
    Engine::Event<> event;
    int owner = 0;
    event.Add(&First);
    event.Add({&owner, [] { throw std::runtime_error("listener failed"); }});
    event.Add(&Second);
    EXPECT_THROW(event.Send(), std::runtime_error);
    // The exception leaves Send at the second listener, so Second is never called, yet all three
    // stay listed.
    EXPECT_EQ(g_calls, Calls{"first"});
    EXPECT_EQ(event.Count(), 3);
}

TEST_F(EventTest, EmptyAndUnboundDelegates)
{
    Engine::Event<> event;
    // Add ignores a delegate that has nothing to call, so none of these three additions raises the
    // count.
    event.Add(Engine::BasicDelegate());
    event.Add(static_cast<void (*)()>(nullptr));
    int owner = 0;
    event.Add(Engine::BasicDelegate::Key(&owner)); // a key calls nothing
    EXPECT_EQ(event.Count(), 0);

    // Calling an empty delegate or a bare key throws. The bool test lets a caller find out
    // beforehand: it is false for both and true for a bound function.
    EXPECT_THROW(Engine::BasicDelegate()(), Engine::NullReferenceError);
    EXPECT_THROW(Engine::BasicDelegate::Key(&owner)(), Engine::NullReferenceError);
    EXPECT_FALSE(Engine::BasicDelegate::Key(&owner));
    EXPECT_TRUE(Engine::BasicDelegate(&First));

    Listener* none = nullptr;
    // A null target, owner or key is refused as soon as the delegate is built, not when it is
    // first called.
    EXPECT_THROW(Engine::BasicDelegate(none, &Listener::Hear), Engine::NullReferenceError);
    EXPECT_THROW(Engine::BasicDelegate(nullptr, [] {}), Engine::NullReferenceError);
    EXPECT_THROW(Engine::BasicDelegate::Key(nullptr), Engine::NullReferenceError);
}

namespace
{
// Counts its calls; each one is reached only through the event under test.
struct Tally
{
    // A plain int is enough here, because both thread tests send from the test's own thread only,
    // so no two threads increment it at once.
    void Hit() { ++m_hits; }
    int m_hits = 0;
};
} // namespace

TEST(EventThreads, SendingWhileAnotherThreadAddsAndRemoves)
{
    Engine::Event<> event;
    Tally permanent;
    event.Add({&permanent, &Tally::Hit});

    constexpr int ROUNDS = 20000;
    // Sized once, since the listeners hold pointers into it. A send may still call a tally that
    // the writer has just removed, so the vector must outlive the last send.
    std::vector<Tally> transient(8);
    std::atomic<bool> done = false;
    std::thread writer(
        [&]
        {
            for (int i = 0; i < ROUNDS; ++i)
            {
                Tally& t = transient[i % transient.size()];
                // Each tally is removed before the next is added, so the list holds the permanent
                // listener and at most one more. That is why a count of 1 or 2 is right at any
                // moment.
                event.Add({&t, &Tally::Hit});
                event.Remove({&t, &Tally::Hit});
            }
            done = true;
        });

    int sends = 0;
    // Ends when the writer is done, or after 50 * 20000 = 1,000,000 sends if the writer is very
    // slow.
    while (!done.load() && sends < 50 * ROUNDS)
    {
        event.Send();
        ++sends;
        const int32_t count = event.Count();
        ASSERT_TRUE(count == 1 || count == 2) << count;
    }
    writer.join();

    // The permanent listener is in every version of the list, so each send must hit it exactly
    // once.
    EXPECT_EQ(permanent.m_hits, sends); // never skipped, never doubled by a swap
    EXPECT_EQ(event.Count(), 1);
    int transientHits = 0;
    for (const Tally& t : transient)
        transientHits += t.m_hits;
    // A send sees at most one transient listener, so their hits together cannot exceed the number
    // of sends.
    EXPECT_LE(transientHits, sends);
}

TEST(EventThreads, ConcurrentAddsAndRemovesLoseNoUpdate)
{
    Engine::Event<> event;
    constexpr int PER_THREAD = 500;
    constexpr int THREADS = 4;
    // All 4 * 500 tallies exist before a thread starts, so their addresses stay valid, and each
    // thread works on a row of its own.
    std::vector<std::vector<Tally>> tallies(THREADS, std::vector<Tally>(PER_THREAD));

    // Runs work on every tally, one thread to a row, and returns only after all threads are
    // joined. The checks after each call therefore see the finished result. The index t is
    // captured by value because the loop goes on changing it.
    auto eachThread = [&](auto work)
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t)
            threads.emplace_back(
                [&, t]
                {
                    for (Tally& tally : tallies[t])
                        work(tally);
                });
        for (std::thread& thread : threads)
            thread.join();
    };

    // Two threads that changed the same old list and each put back their own version would lose a
    // listener, and the count would fall short of 2000.
    eachThread([&](Tally& tally) { event.Add({&tally, &Tally::Hit}); });
    EXPECT_EQ(event.Count(), THREADS * PER_THREAD);
    event.Send();
    // The count alone could hide one lost listener and one doubled; a single hit on each tally
    // rules that out.
    for (const auto& perThread : tallies)
        for (const Tally& tally : perThread)
            ASSERT_EQ(tally.m_hits, 1);

    // Atomic because four threads add to it. Each listener was added once, so each Remove must
    // succeed exactly once.
    std::atomic<int> removed = 0;
    eachThread(
        [&](Tally& tally)
        {
            if (event.Remove({&tally, &Tally::Hit}))
                ++removed;
        });
    EXPECT_EQ(removed.load(), THREADS * PER_THREAD);
    EXPECT_FALSE(event.HasListeners());
}
