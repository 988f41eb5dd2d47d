#pragma once
#include "engine/core/Delegate.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace Engine
{
namespace Detail
{
// Guards the pointer to a listener list. It is held only to copy or exchange that pointer, never while
// a list is built, copied or freed, so a thread that finds it taken spins briefly and then yields.
// (The standard atomic shared_ptr of our library reads the pointer before a relaxed unlock, which is
// not ordered against the next writer on weakly ordered processors, and the race detector flags it.)
class ListenerLock
{
public:
    void Lock() noexcept
    {
        if (m_locked.exchange(true, std::memory_order_acquire))
            LockContended();
    }

    void Unlock() noexcept { m_locked.store(false, std::memory_order_release); }

private:
    void LockContended() noexcept;

    std::atomic<bool> m_locked = false;
};
} // namespace Detail

// A multicast list of listeners, called in the order they were added. The list is immutable once
// published: adding and removing build a new one and swap it in, so any thread may add or remove
// while another sends, and a send runs over the list as it stood when it began (a listener removed
// meanwhile is still called, one added meanwhile is not).
template <typename... Args> class Event
{
public:
    using Listener = Delegate<void(Args...)>;

    constexpr Event() noexcept = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adding the same listener twice makes it called twice. An empty delegate is ignored.
    void Add(const Listener& listener)
    {
        if (!listener)
            return;
        ListPtr current = Snapshot();
        ListPtr next;
        do
        {
            auto list = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            list->push_back(listener);
            next = std::move(list);
        } while (!Exchange(current, std::move(next)));
    }

    // Removes the most recently added listener equal to `listener`; false when there is none.
    bool Remove(const Listener& listener)
    {
        ListPtr current = Snapshot();
        ListPtr next;
        do
        {
            if (!current)
                return false;
            auto found = std::find(current->rbegin(), current->rend(), listener);
            if (found == current->rend())
                return false;
            // An emptied list is dropped, so that a send to no one reads no list at all.
            next.reset();
            if (current->size() > 1)
            {
                auto list = std::make_shared<List>();
                list->reserve(current->size() - 1);
                const auto skipped = std::prev(found.base());
                list->insert(list->end(), current->begin(), skipped);
                list->insert(list->end(), std::next(skipped), current->end());
                next = std::move(list);
            }
        } while (!Exchange(current, std::move(next)));
        return true;
    }

    void Clear()
    {
        m_lock.Lock();
        ListPtr old = std::move(m_list);
        m_lock.Unlock();
    }

    Event& operator+=(const Listener& listener)
    {
        Add(listener);
        return *this;
    }

    Event& operator-=(const Listener& listener)
    {
        Remove(listener);
        return *this;
    }

    // Calls every listener of the list as it is now; an exception from a listener ends the send.
    void Send(const Args&... args) const
    {
        const ListPtr snapshot = Snapshot();
        if (!snapshot)
            return;
        for (const Listener& listener : *snapshot)
            listener(args...);
    }

    int32_t Count() const
    {
        const ListPtr snapshot = Snapshot();
        return snapshot ? static_cast<int32_t>(snapshot->size()) : 0;
    }

    bool HasListeners() const { return Count() > 0; }

private:
    using List = std::vector<Listener>;
    using ListPtr = std::shared_ptr<const List>;

    ListPtr Snapshot() const
    {
        m_lock.Lock();
        ListPtr snapshot = m_list;
        m_lock.Unlock();
        return snapshot;
    }

    // Publishes `next` when the list is still `expected`; otherwise hands back the current list in
    // `expected`. A list that loses its last reference here is freed after the lock is released.
    bool Exchange(ListPtr& expected, ListPtr next)
    {
        m_lock.Lock();
        if (m_list == expected)
        {
            m_list.swap(next);
            m_lock.Unlock();
            return true;
        }
        ListPtr stale = std::exchange(expected, m_list);
        m_lock.Unlock();
        return false;
    }

    mutable Detail::ListenerLock m_lock;
    ListPtr m_list;
};
} // namespace Engine
