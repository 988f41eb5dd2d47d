#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Engine::Audio
{
// A fixed-size, lock-free queue for exactly one producer thread and one consumer thread. Neither side
// ever waits for the other or allocates: a full queue refuses the push, an empty one the pop.
template <class T, size_t Capacity> class SpscQueue
{
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "the capacity must be a power of two");

public:
    // Producer side.
    bool TryPush(const T& value)
    {
        const size_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail - m_head.load(std::memory_order_acquire) == Capacity)
            return false;
        m_items[tail & (Capacity - 1)] = value;
        m_tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer side.
    bool TryPop(T& out)
    {
        const size_t head = m_head.load(std::memory_order_relaxed);
        if (head == m_tail.load(std::memory_order_acquire))
            return false;
        out = m_items[head & (Capacity - 1)];
        m_head.store(head + 1, std::memory_order_release);
        return true;
    }

    // Either side; exact only while the other side is idle.
    size_t SizeApprox() const
    {
        return m_tail.load(std::memory_order_acquire) - m_head.load(std::memory_order_acquire);
    }
    static constexpr size_t CAPACITY = Capacity;

private:
    // Head and tail on their own cache lines, so the two threads do not share one.
    alignas(64) std::atomic<size_t> m_head{0};
    alignas(64) std::atomic<size_t> m_tail{0};
    alignas(64) std::array<T, Capacity> m_items{};
};
} // namespace Engine::Audio
