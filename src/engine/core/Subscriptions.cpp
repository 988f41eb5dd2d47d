/*
 * Records which events each owner is noted with, so either side can go away first. Dropping an
 * owner takes out its list and calls each entry's remove function; forgetting an event erases its
 * entries, so a later drop does not call into it. One mutex guards the map.
 */
#include "engine/core/Subscriptions.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Engine::Detail
{
namespace
{
struct Entry
{
    // Untyped, so one registry serves different event types; remove must know the real type.
    void* event;
    Subscriptions::RemoveFn remove;
};

struct Registry
{
    std::mutex mutex;
    std::unordered_map<const Object*, std::vector<Entry>> byOwner;
};

Registry& TheRegistry()
{
    // Never freed: static events and objects are destroyed at exit in no order we control.
    static Registry* registry = new Registry();
    return *registry;
}
} // namespace

void Subscriptions::Note(const Object& owner, void* event, RemoveFn remove)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<Entry>& entries = registry.byOwner[&owner];
    // Noting the same pair twice keeps one entry, so a single remove call has to cover all of the
    // owner's listeners on that event.
    if (std::none_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.event == event; }))
        entries.push_back({event, remove});
}

void Subscriptions::DropAllOf(const Object& owner)
{
    std::vector<Entry> entries;
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        auto it = registry.byOwner.find(&owner);
        if (it == registry.byOwner.end())
            return;
        entries = std::move(it->second);
        registry.byOwner.erase(it);
    }
    // Outside the lock: removing builds a new listener list and may free the old one.
    for (const Entry& entry : entries)
        entry.remove(entry.event, owner);
}

void Subscriptions::ForgetEvent(const void* event)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (auto it = registry.byOwner.begin(); it != registry.byOwner.end();)
    {
        std::erase_if(it->second, [&](const Entry& e) { return e.event == event; });
        // Owners left without entries are erased too, and erase supplies the next valid iterator.
        it = it->second.empty() ? registry.byOwner.erase(it) : std::next(it);
    }
}
} // namespace Engine::Detail
