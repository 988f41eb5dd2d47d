#pragma once
#include "engine/core/Delegate.h"
#include "engine/core/Subscriptions.h"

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
// meanwhile is still called, one added meanwhile is not). A listener bound to an engine object leaves
// the list when that object is destroyed.
template <typename... Args> class Event
{
public:
    using Listener = Delegate<void(Args...)>;

    constexpr Event() noexcept = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event()
    {
        if (m_heldObjectListeners.load(std::memory_order_acquire))
            Detail::Subscriptions::ForgetEvent(this);
    }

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
        if (const Object* owner = listener.Owner())
        {
            m_heldObjectListeners.store(true, std::memory_order_release);
            Detail::Subscriptions::Note(*owner, this, &RemoveAllOfErased);
        }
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

    // Removes every listener bound to or filed under `owner`.
    void RemoveAllOf(const Object& owner)
    {
        ListPtr current = Snapshot();
        ListPtr next;
        do
        {
            if (!current)
                return;
            auto owned = [&](const Listener& l) { return l.Owner() == &owner; };
            if (std::none_of(current->begin(), current->end(), owned))
                return;
            next.reset();
            auto list = std::make_shared<List>();
            std::copy_if(current->begin(), current->end(), std::back_inserter(*list),
                         [&](const Listener& l) { return !owned(l); });
            if (!list->empty())
                next = std::move(list);
        } while (!Exchange(current, std::move(next)));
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

    static void RemoveAllOfErased(void* event, const Object& owner)
    {
        static_cast<Event*>(event)->RemoveAllOf(owner);
    }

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
    std::atomic<bool> m_heldObjectListeners = false;
};
} // namespace Engine
