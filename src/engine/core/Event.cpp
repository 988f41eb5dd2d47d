#include "engine/core/Event.h"

#include <thread>

namespace Engine::Detail
{
void ListenerLock::LockContended() noexcept
{
    // Holders keep the lock for a few instructions; yielding only matters when one was preempted.
    constexpr int SPINS_BEFORE_YIELD = 64;
    for (int spins = 0;; ++spins)
    {
        if (!m_locked.load(std::memory_order_relaxed) && !m_locked.exchange(true, std::memory_order_acquire))
            return;
        if (spins >= SPINS_BEFORE_YIELD)
            std::this_thread::yield();
    }
}
} // namespace Engine::Detail
