/*
 * Turns the overlaps found after a step into enter and exit calls on behaviours. The Find methods
 * gather this step's pairs, Diff compares them with the sorted list of the previous pass and
 * queues the differences, and Dispatch delivers them. A collider that leaves takes its pairs out
 * of that list at once, so a queued enter is checked against the list again before it is
 * delivered. Hooks can destroy objects or change colliders, so references are resolved again after
 * each call.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

// Triggers: the overlapping pairs after each step, 3D from Bullet's contacts and 2D from plain overlap
// tests, and their enter/exit reports to the behaviours of both objects.
namespace Engine
{
namespace
{
// Gives the same pair whichever way round the arguments come: ids 9 and 4 become low 4 and high 9,
// with `a` the collider of id 4. So `a` is not necessarily the trigger.
template <class C> Pair<C> MakePair(C& x, C& y)
{
    const int32_t ix = x.GetInstanceID();
    const int32_t iy = y.GetInstanceID();
    return ix < iy ? Pair<C>{ix, iy, Ref<C>(&x), Ref<C>(&y)} : Pair<C>{iy, ix, Ref<C>(&y), Ref<C>(&x)};
}

// Needs a sorted list. Diff leaves it sorted, and TakePairsOf removes entries without reordering
// the rest.
template <class C> bool Contains(const std::vector<Pair<C>>& pairs, const Pair<C>& pair)
{
    return std::binary_search(pairs.begin(), pairs.end(), pair);
}

// Both lists sorted: pairs only in `current` ended, pairs only in `next` began. Exits come first, so
// a collider moving from one trigger into another leaves before it enters. `next` becomes current.
template <class C>
void Diff(std::vector<Pair<C>>& current, std::vector<Pair<C>>& next, std::vector<Crossing<C>>& out)
{
    // The new pairs arrive in the order they were found, and one pair may appear several times,
    // once for each penetrating contact point.
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    size_t i = 0;
    size_t j = 0;
    std::vector<Crossing<C>> enters;
    // Walks both lists in step. With current {1-2, 1-5} and next {1-5, 3-4}, 1-2 becomes an exit,
    // 1-5 is passed over in silence and 3-4 becomes an enter.
    while (i < current.size() || j < next.size())
    {
        if (j == next.size() || (i < current.size() && current[i] < next[j]))
        {
            out.push_back({false, current[i].a, current[i].b});
            ++i;
        }
        else if (i == current.size() || next[j] < current[i])
        {
            enters.push_back({true, next[j].a, next[j].b});
            ++j;
        }
        else
        {
            ++i;
            ++j;
        }
    }
    out.insert(out.end(), enters.begin(), enters.end());
    // Swapping keeps the storage of both vectors for later steps, and `next` must be empty before
    // pairs are gathered again.
    current.swap(next);
    next.clear();
}

// The pairs `collider` is part of leave the list and become exits.
template <class C>
void TakePairsOf(const C& collider, std::vector<Pair<C>>& pairs, std::vector<Crossing<C>>& out)
{
    const int32_t id = collider.GetInstanceID();
    auto kept = std::remove_if(pairs.begin(), pairs.end(),
                               [&](const Pair<C>& pair)
                               {
                                   if (pair.low != id && pair.high != id)
                                       return false;
                                   // The references are copied out now, because remove_if may
                                   // overwrite this element with a later one.
                                   out.push_back({false, pair.a, pair.b});
                                   return true;
                               });
    pairs.erase(kept, pairs.end());
}

// An exception derived from std::exception is logged and stops here, so one failing hook does not
// keep the remaining behaviours from being told. Anything else thrown passes through.
template <class C>
void CallHook(Behaviour& behaviour, void (Behaviour::*hook)(C&), C& other, const char* name)
{
    try
    {
        (behaviour.*hook)(other);
    }
    catch (const std::exception& e)
    {
        Log::Error(behaviour.GetType().Name() + "." + name + " on \"" + behaviour.GameObject().Name() +
                   "\" failed: " + e.what());
    }
}

// Calls the hook on every enabled behaviour of the object; a behaviour may destroy things on the way.
// An object being switched off or destroyed hears nothing, whatever the order of its components.
template <class C> void Notify(GameObject& object, C& other, void (Behaviour::*hook)(C&), const char* name)
{
    if (!object.ActiveInHierarchy() || !object.IsAlive())
        return;
    // The targets are collected before any hook runs, since a hook may add or remove components
    // and upset a loop over the live list. After this the object itself is not touched again.
    std::vector<Ref<Behaviour>> targets;
    for (const auto& component : object.Components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
            targets.emplace_back(behaviour);
    const Ref<C> otherRef(&other);
    for (const Ref<Behaviour>& target : targets)
    {
        // Looked up on each round: a behaviour destroyed or disabled by an earlier hook is
        // skipped, and once the other collider is gone there is nothing left to report.
        Behaviour* behaviour = target.Get();
        C* still = otherRef.Get();
        if (!still)
            return;
        if (behaviour && behaviour->IsActiveAndEnabled() && behaviour->IsAlive())
            CallHook(*behaviour, hook, *still, name);
    }
}
} // namespace

// For a body, relies on m_colliders having the same order as the compound's children, which
// SettleBody ensures. With three parts, index 2 gives the third collider. A body using its single
// collider's shape directly has no compound, so the index is ignored and that collider is
// returned. Null means the body has no colliders.
Collider* Physics::Impl::ColliderOf(const btCollisionObject* object, int part)
{
    if (object->getUserIndex() == USER_COLLIDER)
        return static_cast<Collider*>(object->getUserPointer());
    const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
    if (!body || body->m_colliders.empty())
        return nullptr;
    // A compound's contact points carry the child's index.
    if (body->m_compound && part >= 0 && part < static_cast<int>(body->m_colliders.size()))
        return body->m_colliders[static_cast<size_t>(part)];
    return body->m_colliders.front();
}

void Physics::Impl::FindPairs()
{
    // Waking needs both a sleeper and something fast enough to disturb it; without either, solid
    // contacts need no look.
    const bool wakes = restingBodies > 0 && fastBodies > 0;
    // Pairs left from the last pass still call for a run even with no trigger in the world, as
    // otherwise they would never end.
    if (triggersInWorld == 0 && pairs.empty() && !wakes)
        return;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i)
    {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) ==
            0)
        {
            if (wakes)
            {
                // Either side may be the resting one, so both directions are tried.
                WakeIfHit(*manifold, a, b);
                WakeIfHit(*manifold, b, a);
            }
            continue; // only triggers make pairs
        }
        for (int j = 0; j < manifold->getNumContacts(); ++j)
        {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            // Bullet also keeps points for shapes that are close but apart. A distance of 0.01 is
            // a gap and does not count; -0.01 is an overlap.
            if (point.getDistance() >= 0.0f)
                continue;
            Collider* ca = ColliderOf(a, point.m_index0);
            Collider* cb = ColliderOf(b, point.m_index1);
            // Colliders on one object, or under the same body, do not report each other. Triggers
            // have an owner too, so one mounted on a body ignores that body's own parts.
            if (!ca || !cb || ca == cb || &ca->GameObject() == &cb->GameObject() ||
                (ca->m_owner && ca->m_owner == cb->m_owner))
                continue;
            nextPairs.push_back(MakePair(*ca, *cb));
        }
    }
    // Runs even when nothing was found, which is how the remaining pairs become exits.
    Diff(pairs, nextPairs, crossings);
}

void Physics::Impl::FindPairs2D()
{
    if (colliders2D.empty() && pairs2D.empty())
        return;
    // Each shape is computed once and shares its index with colliders2D, so the loops below can
    // use the same i and j for both.
    shapes2D.clear();
    for (Collider2D* collider : colliders2D)
        shapes2D.push_back(collider->Internal_WorldShape());
    // Starting j after i tests each pair once and never a collider with itself: four colliders
    // give six pairs. The cost grows with the square of their number.
    for (size_t i = 0; i < colliders2D.size(); ++i)
        for (size_t j = i + 1; j < colliders2D.size(); ++j)
        {
            Collider2D& a = *colliders2D[i];
            Collider2D& b = *colliders2D[j];
            if ((a.m_isTrigger || b.m_isTrigger) && &a.GameObject() != &b.GameObject() &&
                Collider2D::Overlaps(shapes2D[i], shapes2D[j]))
                nextPairs2D.push_back(MakePair(a, b));
        }
    Diff(pairs2D, nextPairs2D, crossings2D);
}

// The pairs go whether or not anyone is told. Exits are collected in a local list, so crossings
// already queued by the last pass stay out of this report.
void Physics::Impl::DropPairsOf(Collider& collider, bool notify)
{
    std::vector<Crossing<Collider>> exits;
    TakePairsOf(collider, pairs, exits);
    if (notify)
        Dispatch(exits);
}

void Physics::Impl::DropPairsOf(Collider2D& collider, bool notify)
{
    std::vector<Crossing<Collider2D>> exits;
    TakePairsOf(collider, pairs2D, exits);
    if (notify)
        Dispatch(exits);
}

void Physics::Impl::Dispatch(std::vector<Crossing<Collider>>& list)
{
    if (list.empty())
        return;
    std::vector<Crossing<Collider>> events;
    // Takes the events out of the caller's list before any hook runs, since a hook can lead to
    // another dispatch or queue new crossings. It also means that events are dropped, not kept,
    // when the application is quitting.
    events.swap(list);
    if (Application::IsQuitting())
        return;
    for (const Crossing<Collider>& event : events)
    {
        Collider* a = event.a.Get();
        Collider* b = event.b.Get();
        // An earlier hook may have removed a collider, and with it the pair; its enter is then
        // dropped. Exits skip this test because their pair has already left the list.
        if (!a || !b || (event.enter && !Contains(pairs, MakePair(*a, *b))))
            continue;
        auto hook = event.enter ? &Behaviour::Internal_OnTriggerEnter : &Behaviour::Internal_OnTriggerExit;
        const char* name = event.enter ? "OnTriggerEnter" : "OnTriggerExit";
        for (int side = 0; side < 2; ++side)
        {
            // Resolved again for the second side, as the hooks of the first may have destroyed
            // either collider.
            Collider* self = (side == 0 ? event.a : event.b).Get();
            Collider* other = (side == 0 ? event.b : event.a).Get();
            if (!self || !other)
                break;
            GameObject& object = self->GameObject();
            Rigidbody* owner = self->m_owner;
            // Fetched before the first Notify, whose hooks may detach the collider or destroy the
            // body. It stays null when the body sits on the collider's own object, which would
            // otherwise hear the event twice. For a collider on a child, the child hears first,
            // then the body's object.
            const Ref<GameObject> ownerObject(owner && &owner->GameObject() != &object ? &owner->GameObject()
                                                                                       : nullptr);
            Notify(object, *other, hook, name);
            if (GameObject* extra = ownerObject.Get())
                if (Collider* still = (side == 0 ? event.b : event.a).Get())
                    Notify(*extra, *still, hook, name);
        }
    }
}

// Follows the same steps as the 3D version, but only the two colliders' own objects are told, as
// no owning body is involved.
void Physics::Impl::Dispatch(std::vector<Crossing<Collider2D>>& list)
{
    if (list.empty())
        return;
    std::vector<Crossing<Collider2D>> events;
    events.swap(list);
    if (Application::IsQuitting())
        return;
    for (const Crossing<Collider2D>& event : events)
    {
        Collider2D* a = event.a.Get();
        Collider2D* b = event.b.Get();
        if (!a || !b || (event.enter && !Contains(pairs2D, MakePair(*a, *b))))
            continue;
        auto hook =
            event.enter ? &Behaviour::Internal_OnTriggerEnter2D : &Behaviour::Internal_OnTriggerExit2D;
        const char* name = event.enter ? "OnTriggerEnter2D" : "OnTriggerExit2D";
        Notify(a->GameObject(), *b, hook, name);
        // The hooks just called may have destroyed either collider, so the pointers from before
        // are not reused.
        a = event.a.Get();
        b = event.b.Get();
        if (a && b)
            Notify(b->GameObject(), *a, hook, name);
    }
}
} // namespace Engine
