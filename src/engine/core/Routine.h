#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <vector>

namespace Engine
{
class Behaviour;

// Names a started routine; stopping a routine that has ended is a no-op.
struct RoutineHandle
{
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

namespace Detail
{
class RoutineScheduler;
enum class WaitKind : uint8_t
{
    None,
    NextFrame,
    Seconds,
    SecondsRealtime,
    EndOfFrame,
    FixedUpdate,
};
// One routine waiting in a frame-loop phase: the coroutine to resume and the slot it must still own.
struct RoutineWaiter
{
    std::coroutine_handle<> handle;
    uint32_t slot;
    uint32_t generation;
    int32_t frame; // the frame the wait began in; a next-frame wait never ends in that frame
};

// The next-frame wait list is reached inline from every routine's wait, so it lives here.
struct NextFrameQueue
{
    std::vector<RoutineWaiter> waiters;
    int32_t currentFrame = 0;
};
extern NextFrameQueue g_nextFrameQueue;
} // namespace Detail

// A resumable per-frame routine (a C++20 coroutine). Calling a routine function only builds it;
// Behaviour::StartCoroutine runs it, and `co_await other` inside a routine runs `other` to its end.
class [[nodiscard]] Routine
{
public:
    struct promise_type
    {
        uint32_t slot = 0;                        // the scheduler slot of the outermost routine
        uint32_t generation = 0;                  // the slot's generation when the routine started
        std::coroutine_handle<> continuation;     // the routine awaiting this one, if any

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : m_handle(handle) {}
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(m_handle); }
    Handle Release()
    {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }

    // Awaiting a routine runs it at once; the awaiting routine resumes when it ends.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(Handle outer) noexcept;
    void await_resume() const noexcept {}

private:
    Handle m_handle;
};

// co_await Engine::NextFrame{}: resume in the next frame, after Update.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const
    {
        const Routine::promise_type& p = h.promise();
        Detail::g_nextFrameQueue.waiters.push_back({h, p.slot, p.generation, Detail::g_nextFrameQueue.currentFrame});
    }
    void await_resume() const noexcept {}
};

// co_await Engine::WaitForSeconds{s}: resume once s seconds of scaled time have passed.
struct WaitForSeconds
{
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await Engine::WaitForSecondsRealtime{s}: as WaitForSeconds, in unscaled time.
struct WaitForSecondsRealtime
{
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await Engine::WaitForEndOfFrame{}: resume after this frame's rendering.
struct WaitForEndOfFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await Engine::WaitForFixedUpdate{}: resume after the next physics step.
struct WaitForFixedUpdate
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
} // namespace Engine
