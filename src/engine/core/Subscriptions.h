#pragma once

namespace Engine
{
class Object;
}

namespace Engine::Detail
{
// Which events hold listeners bound to which objects, so that an object's listeners leave every event
// when it is destroyed, whether or not the code that added them ever removes them (a behaviour that
// is subscribed from outside and destroyed before it woke never runs its OnDestroy).
class Subscriptions
{
public:
    // Removes every listener of `event` that is bound to `owner`.
    using RemoveFn = void (*)(void* event, const Object& owner);

    // Remembers that `event` holds a listener bound to `owner`; once per pair.
    static void Note(const Object& owner, void* event, RemoveFn remove);
    // Takes every listener bound to `owner` out of the events that hold one.
    static void DropAllOf(const Object& owner);
    // The event is going away: nothing is removed from it later.
    static void ForgetEvent(const void* event);
};
} // namespace Engine::Detail
