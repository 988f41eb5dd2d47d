#include "engine/physics/Physics.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
namespace
{
// Broadphase groups. Body-less solid colliders and kinematic bodies never pair with each other (nothing
// would push them apart); triggers pair with everything.
constexpr int GROUP_DYNAMIC = btBroadphaseProxy::DefaultFilter;
constexpr int GROUP_FIXED = btBroadphaseProxy::StaticFilter;
constexpr int GROUP_TRIGGER = btBroadphaseProxy::SensorTrigger;
constexpr int MASK_DYNAMIC = btBroadphaseProxy::AllFilter;
constexpr int MASK_FIXED = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
constexpr int MASK_TRIGGER = btBroadphaseProxy::AllFilter;

// What a Bullet object's user pointer points at.
constexpr int USER_COLLIDER = 1;
constexpr int USER_BODY = 2;

// A body slower than these for SLEEP_DELAY seconds rests (Rigidbody::Rest), and a whole quiet island of
// touching bodies sleeps in Bullet the same way.
constexpr float SLEEP_LINEAR = 0.1f;  // metres per second
constexpr float SLEEP_ANGULAR = 0.2f; // radians per second
constexpr float SLEEP_DELAY = 0.5f;   // seconds
// Bullet multiplies both sides' friction: 0.56 between two colliders.
constexpr float FRICTION = 0.75f;
// A body at least this fast at the start of a step wakes a resting body it touches.
constexpr float WAKE_SPEED = 0.3f; // metres per second
// Bullet treats a body without mass as static.
constexpr float MIN_MASS = 1e-6f;
constexpr int SOLVER_ITERATIONS = 10;

Physics* s_current = nullptr;

// Two overlapping colliders, at least one of them a trigger, keyed by instance ids (lower first).
template <class C> struct Pair
{
    int32_t low;
    int32_t high;
    Ref<C> a;
    Ref<C> b;

    friend bool operator<(const Pair& x, const Pair& y)
    {
        return x.low < y.low || (x.low == y.low && x.high < y.high);
    }
    friend bool operator==(const Pair& x, const Pair& y) { return x.low == y.low && x.high == y.high; }
};

template <class C> Pair<C> MakePair(C& x, C& y)
{
    const int32_t ix = x.GetInstanceID();
    const int32_t iy = y.GetInstanceID();
    return ix < iy ? Pair<C>{ix, iy, Ref<C>(&x), Ref<C>(&y)} : Pair<C>{iy, ix, Ref<C>(&y), Ref<C>(&x)};
}

template <class C> struct Crossing
{
    bool enter;
    Ref<C> a;
    Ref<C> b;
};

template <class C> bool Contains(const std::vector<Pair<C>>& pairs, const Pair<C>& pair)
{
    return std::binary_search(pairs.begin(), pairs.end(), pair);
}

// Both lists sorted: pairs only in `current` ended, pairs only in `next` began. Exits come first, so
// a collider moving from one trigger into another leaves before it enters. `next` becomes current.
template <class C>
void Diff(std::vector<Pair<C>>& current, std::vector<Pair<C>>& next, std::vector<Crossing<C>>& out)
{
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    size_t i = 0;
    size_t j = 0;
    std::vector<Crossing<C>> enters;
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
                                   out.push_back({false, pair.a, pair.b});
                                   return true;
                               });
    pairs.erase(kept, pairs.end());
}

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
    std::vector<Ref<Behaviour>> targets;
    for (const auto& component : object.Components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
            targets.emplace_back(behaviour);
    const Ref<C> otherRef(&other);
    for (const Ref<Behaviour>& target : targets)
    {
        Behaviour* behaviour = target.Get();
        C* still = otherRef.Get();
        if (!still)
            return;
        if (behaviour && behaviour->IsActiveAndEnabled() && behaviour->IsAlive())
            CallHook(*behaviour, hook, *still, name);
    }
}

// Bullet pairs objects by their broadphase boxes, which it grows for motion: in a pile most pairs do
// not touch. Their exact boxes say so for much less than the box-box test; a pair that drifted apart
// drops the contact points it had.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    const btBroadphaseProxy* a = pair.m_pProxy0;
    const btBroadphaseProxy* b = pair.m_pProxy1;
    if (TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax))
    {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (pair.m_algorithm)
    {
        static btManifoldArray manifolds; // the world steps on one thread
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i)
            manifolds[i]->clearManifold();
    }
}

// Hull pieces land on a face of a box only when the box has its faces too (else Bullet finds one contact
// point at a time and the piece rocks). Building them costs a tenth of a millisecond a box, so only the
// boxes that stay put get them: floors, walls, kinematic bodies.
void GiveFaces(btCollisionShape& shape)
{
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE)
        return;
    auto& box = static_cast<btBoxShape&>(shape);
    if (!box.getConvexPolyhedron())
        box.initializePolyhedralFeatures();
}

float PerSecondDamping(float drag, float step)
{
    // Bullet scales the velocity by (1 - damping)^step each step; this makes that 1 / (1 + drag * step).
    if (!(drag > 0.0f) || !(step > 0.0f))
        return 0.0f;
    return 1.0f - std::pow(1.0f + drag * step, -1.0f / step);
}
} // namespace

struct Physics::Impl
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    Vec3 gravity{0.0f, -9.81f, 0.0f};
    float dampingStep = 0.02f;        // the step the bodies' damping is set for
    std::vector<Collider*> colliders; // registered (enabled on active objects)
    std::vector<Rigidbody*> bodies;
    std::vector<Collider2D*> colliders2D;
    std::vector<Ref<Collider>> dirtyColliders;
    std::vector<Ref<Rigidbody>> dirtyBodies;
    std::vector<Ref<Collider>> settlingColliders;
    std::vector<Ref<Rigidbody>> settlingBodies;
    std::vector<Pair<Collider>> pairs; // sorted
    std::vector<Pair<Collider>> nextPairs;
    std::vector<Pair<Collider2D>> pairs2D; // sorted
    std::vector<Pair<Collider2D>> nextPairs2D;
    std::vector<Collider2D::WorldShape> shapes2D;
    std::vector<Crossing<Collider>> crossings;
    std::vector<Crossing<Collider2D>> crossings2D;
    // Counted while following the transforms: whether the contact pass after the step has work.
    int32_t triggersInWorld = 0;
    int32_t restingBodies = 0;
    int32_t fastBodies = 0;
    bool flushing = false;

    void MarkDirty(Collider& collider)
    {
        if (collider.m_slot < 0 || collider.m_dirty)
            return;
        collider.m_dirty = true;
        dirtyColliders.emplace_back(&collider);
    }

    void MarkDirty(Rigidbody& body)
    {
        if (body.m_slot < 0 || body.m_dirty)
            return;
        body.m_dirty = true;
        dirtyBodies.emplace_back(&body);
    }

    void RemoveFromWorld(Collider& collider)
    {
        if (!collider.m_inWorld)
            return;
        if (collider.m_object->hasContactResponse()) // it may have held something up
            WakeAround(*collider.m_object);
        world.removeCollisionObject(collider.m_object.get());
        collider.m_inWorld = false;
    }

    void RemoveFromWorld(Rigidbody& body)
    {
        if (!body.m_inWorld)
            return;
        WakeAround(*body.m_body);
        world.removeRigidBody(body.m_body.get());
        body.m_inWorld = false;
    }

    // The body leaves the world first: its shape refers to the collider's, which may be rebuilt or freed.
    void DetachFromBody(Collider& collider)
    {
        Rigidbody* body = collider.m_body;
        if (!body)
            return;
        RemoveFromWorld(*body);
        std::erase(body->m_colliders, &collider);
        MarkDirty(*body);
        collider.m_body = nullptr;
    }

    static Rigidbody* FindOwner(Collider& collider)
    {
        for (GameObject* object = &collider.GameObject(); object; object = object->ParentObject())
            for (const auto& component : object->Components())
                if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->m_slot >= 0)
                    return body;
        return nullptr;
    }

    static btTransform ColliderPose(const Collider& collider)
    {
        const Vec3 offset = collider.Internal_ShapeOffset(collider.m_shapeScale);
        return Detail::ToBullet(collider.m_seenPosition + collider.m_seenRotation * offset,
                                collider.m_seenRotation);
    }

    void ApplyDamping(Rigidbody& body)
    {
        body.m_body->setDamping(PerSecondDamping(body.m_drag, dampingStep),
                                PerSecondDamping(body.m_angularDrag, dampingStep));
    }

    // Decides where the collider belongs (a body's shape or on its own), rebuilding its shape if needed.
    void SettleCollider(Collider& collider)
    {
        collider.m_dirty = false;
        RemoveFromWorld(collider);
        DetachFromBody(collider);
        const Engine::Transform& transform = collider.Transform();
        const Vec3 scale = transform.LossyScale();
        if (collider.m_shapeDirty || !collider.m_shape || scale != collider.m_shapeScale)
        {
            collider.m_shape = collider.Internal_BuildShape(scale);
            collider.m_shapeScale = scale;
            collider.m_shapeDirty = false;
        }
        collider.m_owner = FindOwner(collider);
        if (!collider.m_isTrigger && collider.m_owner)
        {
            collider.m_object.reset();
            collider.m_body = collider.m_owner;
            collider.m_owner->m_colliders.push_back(&collider);
            MarkDirty(*collider.m_owner);
            return;
        }
        if (!collider.m_object)
            collider.m_object = std::make_unique<btCollisionObject>();
        btCollisionObject& object = *collider.m_object;
        object.setCollisionShape(collider.m_shape.get());
        object.setUserPointer(&collider);
        object.setUserIndex(USER_COLLIDER);
        object.setFriction(FRICTION);
        collider.m_seenPosition = transform.Position();
        collider.m_seenRotation = transform.Rotation();
        object.setWorldTransform(ColliderPose(collider));
        if (collider.m_isTrigger)
        {
            // Not static: Bullet would skip its pairs with static colliders. Always awake, so it keeps
            // testing against resting bodies; without contact response, so it never pushes.
            object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            object.forceActivationState(DISABLE_DEACTIVATION);
            world.addCollisionObject(&object, GROUP_TRIGGER, MASK_TRIGGER);
        }
        else
        {
            GiveFaces(*collider.m_shape);
            // Asleep, so Bullet neither refreshes its box every step nor tests it against sleeping bodies;
            // a move refreshes the box by hand.
            object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            object.forceActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(&object, GROUP_FIXED, MASK_FIXED);
        }
        collider.m_inWorld = true;
    }

    // Builds the body's shape from its colliders, sets its mass and flags and puts it in the world at its
    // transform's pose.
    void SettleBody(Rigidbody& rigidbody)
    {
        rigidbody.m_dirty = false;
        RemoveFromWorld(rigidbody);
        btRigidBody& body = *rigidbody.m_body;
        const Engine::Transform& transform = rigidbody.Transform();
        const Vec3 position = transform.Position();
        const Quat rotation = transform.Rotation();
        const std::vector<Collider*>& parts = rigidbody.m_colliders;

        rigidbody.m_compound.reset();
        rigidbody.m_centerOfMass = Vec3{0.0f};
        btCollisionShape* shape = nullptr;
        if (parts.empty())
        {
            rigidbody.m_compound = std::make_unique<btEmptyShape>();
            shape = rigidbody.m_compound.get();
        }
        else if (parts.size() == 1 && &parts[0]->GameObject() == &rigidbody.GameObject())
        {
            shape = parts[0]->m_shape.get();
            rigidbody.m_centerOfMass = parts[0]->Internal_ShapeOffset(parts[0]->m_shapeScale);
        }
        else
        {
            // Each part where it sits relative to the body's object; the body's origin is their
            // volume-weighted centre.
            auto compound =
                std::make_unique<btCompoundShape>(parts.size() > 8, static_cast<int>(parts.size()));
            const Quat toBody = glm::inverse(rotation);
            std::vector<std::pair<Vec3, Quat>> poses;
            Vec3 weighted{0.0f};
            float total = 0.0f;
            for (Collider* part : parts)
            {
                const Engine::Transform& at = part->Transform();
                const Quat relative =
                    &at == &transform ? Quat(1.0f, 0.0f, 0.0f, 0.0f) : toBody * at.Rotation();
                const Vec3 origin = &at == &transform ? Vec3{0.0f} : toBody * (at.Position() - position);
                const Vec3 center = origin + relative * part->Internal_ShapeOffset(part->m_shapeScale);
                const float weight = std::max(part->Internal_Volume(part->m_shapeScale), 1e-9f);
                poses.emplace_back(center, relative);
                weighted += center * weight;
                total += weight;
            }
            rigidbody.m_centerOfMass = weighted / total;
            for (size_t i = 0; i < parts.size(); ++i)
                compound->addChildShape(
                    Detail::ToBullet(poses[i].first - rigidbody.m_centerOfMass, poses[i].second),
                    parts[i]->m_shape.get());
            shape = compound.get();
            rigidbody.m_compound = std::move(compound);
        }
        body.setCollisionShape(shape);

        const int flags = body.getCollisionFlags() &
                          ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (rigidbody.m_isKinematic)
        {
            for (Collider* part : parts)
                GiveFaces(*part->m_shape);
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            // setMassProps marks a massless body static; a kinematic one must stay in Bullet's moving list.
            body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        else
        {
            const float mass = std::max(rigidbody.m_mass, MIN_MASS);
            btVector3 inertia = btVector3(1, 1, 1) * (mass / 6.0f); // a unit cube's, for a body of no parts
            if (!parts.empty())
                shape->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
            body.setCollisionFlags(flags);
            rigidbody.m_bodyMass = mass;
            rigidbody.m_localInertia = Detail::FromBullet(inertia);
        }
        rigidbody.m_resting = false;
        body.updateInertiaTensor();
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(rigidbody.m_useGravity ? Detail::ToBullet(gravity) : btVector3(0, 0, 0));
        ApplyDamping(rigidbody);
        body.setSleepingThresholds(SLEEP_LINEAR, SLEEP_ANGULAR);
        body.setFriction(FRICTION);
        body.setUserPointer(&rigidbody);
        body.setUserIndex(USER_BODY);

        rigidbody.m_seenPosition = position;
        rigidbody.m_seenRotation = rotation;
        const btTransform pose = Detail::ToBullet(position + rotation * rigidbody.m_centerOfMass, rotation);
        body.setCenterOfMassTransform(pose);
        body.setInterpolationWorldTransform(pose); // a kinematic body's first move is measured from here
        if (rigidbody.m_isKinematic)
            world.addRigidBody(&body, GROUP_FIXED, MASK_FIXED);
        else
            world.addRigidBody(&body, GROUP_DYNAMIC, MASK_DYNAMIC);
        rigidbody.m_inWorld = true;
        body.activate(true);
    }

    // Puts a body at an object pose: a kinematic body sweeps there in the next step (Bullet derives its
    // velocity from the move, so it pushes), a dynamic one is placed there keeping its velocity.
    static void Place(Rigidbody& rigidbody, Vec3 position, Quat rotation)
    {
        btRigidBody& body = *rigidbody.m_body;
        const btTransform pose = Detail::ToBullet(position + rotation * rigidbody.m_centerOfMass, rotation);
        rigidbody.Wake();
        if (rigidbody.m_isKinematic)
            body.setWorldTransform(pose);
        else
        {
            body.setCenterOfMassTransform(pose);
            body.setInterpolationWorldTransform(pose);
        }
    }

    // Wakes the bodies whose boxes meet this one: what rested on something that moved or went away.
    void WakeAround(const btCollisionObject& object)
    {
        const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        if (!proxy)
            return;
        struct Waker : btBroadphaseAabbCallback
        {
            const btCollisionObject* self;
            bool process(const btBroadphaseProxy* other) override
            {
                auto* near = static_cast<const btCollisionObject*>(other->m_clientObject);
                if (near != self && near->getUserIndex() == USER_BODY)
                    if (auto* body = static_cast<Rigidbody*>(near->getUserPointer()); !body->m_isKinematic)
                        body->Wake();
                return true;
            }
        } waker;
        waker.self = &object;
        broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, waker);
    }

    void FollowTransforms()
    {
        triggersInWorld = 0;
        restingBodies = 0;
        fastBodies = 0;
        for (Collider* collider : colliders)
        {
            if (!collider->m_inWorld)
                continue; // parts of bodies move with them
            triggersInWorld += collider->m_isTrigger;
            const Engine::Transform& transform = collider->Transform();
            const Vec3 position = transform.Position();
            const Quat rotation = transform.Rotation();
            if (position == collider->m_seenPosition && rotation == collider->m_seenRotation)
                continue;
            collider->m_seenPosition = position;
            collider->m_seenRotation = rotation;
            if (!collider->m_isTrigger)
                WakeAround(*collider->m_object); // what rested on it where it was
            collider->m_object->setWorldTransform(ColliderPose(*collider));
            if (!collider->m_isTrigger)
            {
                world.updateSingleAabb(collider->m_object.get());
                WakeAround(*collider->m_object); // and what it now meets
            }
        }
        for (Rigidbody* rigidbody : bodies)
        {
            if (!rigidbody->m_inWorld)
                continue;
            rigidbody->m_moved = false;
            bool placed = false;
            if (rigidbody->m_hasMovePosition || rigidbody->m_hasMoveRotation)
            {
                const Vec3 position =
                    rigidbody->m_hasMovePosition ? rigidbody->m_movePosition : rigidbody->Position();
                const Quat rotation = rigidbody->m_hasMoveRotation ? glm::normalize(rigidbody->m_moveRotation)
                                                                   : rigidbody->Rotation();
                rigidbody->m_hasMovePosition = false;
                rigidbody->m_hasMoveRotation = false;
                Place(*rigidbody, position, rotation);
                rigidbody->m_moved = true;
                placed = true;
            }
            else
            {
                // A kinematic body follows its transform; a dynamic one moved by hand is placed there.
                const Engine::Transform& transform = rigidbody->Transform();
                const Vec3 position = transform.Position();
                const Quat rotation = transform.Rotation();
                if (position != rigidbody->m_seenPosition || rotation != rigidbody->m_seenRotation)
                {
                    rigidbody->m_seenPosition = position;
                    rigidbody->m_seenRotation = rotation;
                    Place(*rigidbody, position, rotation);
                    placed = true;
                }
            }
            const btRigidBody& body = *rigidbody->m_body;
            rigidbody->m_awakeBeforeStep = body.isActive();
            // A kinematic body moving this step pushes whatever it meets, resting or not.
            if (rigidbody->m_isKinematic)
                rigidbody->m_speedBeforeStep = placed ? INFINITY : 0.0f;
            else
                rigidbody->m_speedBeforeStep = body.isActive() ? body.getLinearVelocity().length() : 0.0f;
            restingBodies += rigidbody->m_resting;
            fastBodies += rigidbody->m_speedBeforeStep >= WAKE_SPEED;
        }
    }

    void WriteBack()
    {
        for (Rigidbody* rigidbody : bodies)
        {
            if (!rigidbody->m_inWorld)
                continue;
            const btRigidBody& body = *rigidbody->m_body;
            const bool simulated =
                !rigidbody->m_isKinematic && (rigidbody->m_awakeBeforeStep || body.isActive());
            if (!simulated && !rigidbody->m_moved)
                continue;
            rigidbody->m_moved = false;
            const btTransform& pose = body.getWorldTransform();
            const Quat rotation = Detail::FromBullet(pose.getRotation());
            const Vec3 position = Detail::FromBullet(pose.getOrigin()) - rotation * rigidbody->m_centerOfMass;
            Engine::Transform& transform = rigidbody->Transform();
            transform.SetPosition(position);
            transform.SetRotation(rotation);
            // What the transform gives back, so an untouched transform compares equal next step.
            rigidbody->m_seenPosition = transform.Position();
            rigidbody->m_seenRotation = transform.Rotation();
        }
    }

    static Collider* ColliderOf(const btCollisionObject* object, int part)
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

    // A resting body touched by a body that came at it fast enough (or by a moving kinematic one) wakes.
    static void WakeIfHit(const btPersistentManifold& manifold, const btCollisionObject* resting,
                          const btCollisionObject* other)
    {
        if (resting->getUserIndex() != USER_BODY || other->getUserIndex() != USER_BODY)
            return;
        auto* body = static_cast<Rigidbody*>(resting->getUserPointer());
        const auto* hitter = static_cast<const Rigidbody*>(other->getUserPointer());
        if (body->m_resting && !hitter->m_resting && hitter->m_speedBeforeStep >= WAKE_SPEED &&
            manifold.getNumContacts() > 0)
            body->Wake();
    }

    // Dynamic bodies quiet for SLEEP_DELAY rest, whatever the rest of their pile does.
    void RestQuietBodies()
    {
        for (Rigidbody* rigidbody : bodies)
        {
            const btRigidBody& body = *rigidbody->m_body;
            if (rigidbody->m_inWorld && !rigidbody->m_isKinematic && !rigidbody->m_resting &&
                body.isActive() && body.getDeactivationTime() > SLEEP_DELAY)
                rigidbody->Rest();
        }
    }

    void FindPairs()
    {
        const bool wakes = restingBodies > 0 && fastBodies > 0;
        if (triggersInWorld == 0 && pairs.empty() && !wakes)
            return;
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i)
        {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = manifold->getBody0();
            const btCollisionObject* b = manifold->getBody1();
            if (((a->getCollisionFlags() | b->getCollisionFlags()) &
                 btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0)
            {
                if (wakes)
                {
                    WakeIfHit(*manifold, a, b);
                    WakeIfHit(*manifold, b, a);
                }
                continue; // only triggers make pairs
            }
            for (int j = 0; j < manifold->getNumContacts(); ++j)
            {
                const btManifoldPoint& point = manifold->getContactPoint(j);
                if (point.getDistance() >= 0.0f)
                    continue;
                Collider* ca = ColliderOf(a, point.m_index0);
                Collider* cb = ColliderOf(b, point.m_index1);
                if (!ca || !cb || ca == cb || &ca->GameObject() == &cb->GameObject() ||
                    (ca->m_owner && ca->m_owner == cb->m_owner))
                    continue;
                nextPairs.push_back(MakePair(*ca, *cb));
            }
        }
        Diff(pairs, nextPairs, crossings);
    }

    void FindPairs2D()
    {
        if (colliders2D.empty() && pairs2D.empty())
            return;
        shapes2D.clear();
        for (Collider2D* collider : colliders2D)
            shapes2D.push_back(collider->Internal_WorldShape());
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

    // Sends each crossing to the behaviours of both objects (and of a body's object when a collider sits
    // on its child). Callbacks may enable, disable or destroy colliders, so everything is looked up again.
    void Dispatch(std::vector<Crossing<Collider>>& list)
    {
        if (list.empty())
            return;
        std::vector<Crossing<Collider>> events;
        events.swap(list);
        if (Application::IsQuitting())
            return;
        for (const Crossing<Collider>& event : events)
        {
            Collider* a = event.a.Get();
            Collider* b = event.b.Get();
            if (!a || !b || (event.enter && !Contains(pairs, MakePair(*a, *b))))
                continue;
            auto hook =
                event.enter ? &Behaviour::Internal_OnTriggerEnter : &Behaviour::Internal_OnTriggerExit;
            const char* name = event.enter ? "OnTriggerEnter" : "OnTriggerExit";
            for (int side = 0; side < 2; ++side)
            {
                Collider* self = (side == 0 ? event.a : event.b).Get();
                Collider* other = (side == 0 ? event.b : event.a).Get();
                if (!self || !other)
                    break;
                GameObject& object = self->GameObject();
                Rigidbody* owner = self->m_owner;
                const Ref<GameObject> ownerObject(
                    owner && &owner->GameObject() != &object ? &owner->GameObject() : nullptr);
                Notify(object, *other, hook, name);
                if (GameObject* extra = ownerObject.Get())
                    if (Collider* still = (side == 0 ? event.b : event.a).Get())
                        Notify(*extra, *still, hook, name);
            }
        }
    }

    void Dispatch(std::vector<Crossing<Collider2D>>& list)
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
            a = event.a.Get();
            b = event.b.Get();
            if (a && b)
                Notify(b->GameObject(), *a, hook, name);
        }
    }
};

Physics::Physics() : m_impl(std::make_unique<Impl>())
{
    Impl& w = *m_impl;
    w.world.setGravity(Detail::ToBullet(w.gravity));
    // Boxes of sleeping and static objects stay as they are; moves refresh them by hand.
    w.world.setForceUpdateAllAabbs(false);
    w.world.getSolverInfo().m_numIterations = SOLVER_ITERATIONS;
    w.dispatcher.setNearCallback(NearCallback);
    w.dampingStep = Time::FixedDeltaTime();
    gDeactivationTime = SLEEP_DELAY;
    s_current = this;
}

Physics::~Physics()
{
    // Whatever is still registered forgets this world (nothing should be, after the scenes went).
    Impl& w = *m_impl;
    for (Collider* collider : w.colliders)
    {
        w.RemoveFromWorld(*collider);
        collider->m_slot = -1;
        collider->m_body = nullptr;
        collider->m_owner = nullptr;
        collider->m_dirty = false;
    }
    for (Rigidbody* body : w.bodies)
    {
        w.RemoveFromWorld(*body);
        body->m_slot = -1;
        body->m_colliders.clear();
        body->m_dirty = false;
    }
    for (Collider2D* collider : w.colliders2D)
        collider->m_slot = -1;
    if (s_current == this)
        s_current = nullptr;
}

Physics& Physics::Instance()
{
    if (s_current)
        return *s_current;
    auto created = std::make_unique<Physics>();
    Physics& physics = *created;
    Application::AddSystem(std::move(created));
    return physics;
}

Physics* Physics::Current()
{
    return s_current;
}

Vec3 Physics::Gravity() const
{
    return m_impl->gravity;
}

void Physics::SetGravity(Vec3 gravity)
{
    Impl& w = *m_impl;
    w.gravity = gravity;
    w.world.setGravity(Detail::ToBullet(gravity));
    for (Rigidbody* body : w.bodies)
        if (body->m_inWorld && !body->m_isKinematic && body->m_useGravity)
        {
            body->Wake();
            body->m_body->setGravity(Detail::ToBullet(gravity));
        }
}

void Physics::FixedStep(float fixedDeltaTime)
{
    Impl& w = *m_impl;
    // A transform scaled since the last step rebuilds its colliders' shapes.
    for (Collider* collider : w.colliders)
        if (!collider->m_dirty && collider->Transform().LossyScale() != collider->m_shapeScale)
            w.MarkDirty(*collider);
    Internal_Flush();
    if (fixedDeltaTime != w.dampingStep)
    {
        w.dampingStep = fixedDeltaTime;
        for (Rigidbody* body : w.bodies)
            w.ApplyDamping(*body);
    }
    w.FollowTransforms();
    // No sub-steps: exactly one step of the given length.
    w.world.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    w.WriteBack();
    w.FindPairs();
    w.RestQuietBodies();
    w.FindPairs2D();
    w.Dispatch(w.crossings);
    w.Dispatch(w.crossings2D);
}

int32_t Physics::BodyCount() const
{
    return static_cast<int32_t>(m_impl->bodies.size());
}

int32_t Physics::AwakeBodyCount() const
{
    int32_t awake = 0;
    for (const Rigidbody* body : m_impl->bodies)
        if (body->m_inWorld && !body->m_isKinematic && !body->m_resting && body->m_body->isActive())
            ++awake;
    return awake;
}

void Physics::Internal_Add(Collider& collider)
{
    Impl& w = *m_impl;
    if (collider.m_slot >= 0)
        return;
    collider.m_slot = static_cast<int32_t>(w.colliders.size());
    w.colliders.push_back(&collider);
    w.MarkDirty(collider);
}

void Physics::Internal_Remove(Collider& collider, bool notify)
{
    Impl& w = *m_impl;
    if (collider.m_slot < 0)
        return;
    w.RemoveFromWorld(collider);
    w.DetachFromBody(collider);
    collider.m_owner = nullptr;
    Collider* last = w.colliders.back();
    w.colliders[static_cast<size_t>(collider.m_slot)] = last;
    last->m_slot = collider.m_slot;
    w.colliders.pop_back();
    collider.m_slot = -1;
    collider.m_dirty = false;

    std::vector<Crossing<Collider>> exits;
    TakePairsOf(collider, w.pairs, exits);
    if (notify)
        w.Dispatch(exits);
}

void Physics::Internal_Changed(Collider& collider)
{
    m_impl->MarkDirty(collider);
}

void Physics::Internal_Add(Rigidbody& body)
{
    Impl& w = *m_impl;
    if (body.m_slot >= 0)
        return;
    body.m_slot = static_cast<int32_t>(w.bodies.size());
    w.bodies.push_back(&body);
    w.MarkDirty(body);
    // Solid colliders below it may belong to it now.
    for (Collider* collider : body.GameObject().GetComponentsInChildren<Collider>())
        w.MarkDirty(*collider);
}

void Physics::Internal_Remove(Rigidbody& body)
{
    Impl& w = *m_impl;
    if (body.m_slot < 0)
        return;
    w.RemoveFromWorld(body);
    for (Collider* collider : body.m_colliders)
    {
        collider->m_body = nullptr;
        w.MarkDirty(*collider);
    }
    body.m_colliders.clear();
    for (Collider* collider : w.colliders)
        if (collider->m_owner == &body)
        {
            collider->m_owner = nullptr;
            w.MarkDirty(*collider);
        }
    Rigidbody* last = w.bodies.back();
    w.bodies[static_cast<size_t>(body.m_slot)] = last;
    last->m_slot = body.m_slot;
    w.bodies.pop_back();
    body.m_slot = -1;
    body.m_dirty = false;
}

void Physics::Internal_Changed(Rigidbody& body)
{
    m_impl->MarkDirty(body);
}

void Physics::Internal_Add(Collider2D& collider)
{
    Impl& w = *m_impl;
    if (collider.m_slot >= 0)
        return;
    collider.m_slot = static_cast<int32_t>(w.colliders2D.size());
    w.colliders2D.push_back(&collider);
}

void Physics::Internal_Remove(Collider2D& collider, bool notify)
{
    Impl& w = *m_impl;
    if (collider.m_slot < 0)
        return;
    Collider2D* last = w.colliders2D.back();
    w.colliders2D[static_cast<size_t>(collider.m_slot)] = last;
    last->m_slot = collider.m_slot;
    w.colliders2D.pop_back();
    collider.m_slot = -1;

    std::vector<Crossing<Collider2D>> exits;
    TakePairsOf(collider, w.pairs2D, exits);
    if (notify)
        w.Dispatch(exits);
}

void Physics::Internal_Flush()
{
    Impl& w = *m_impl;
    if (w.flushing)
        return;
    w.flushing = true;
    // Colliders first: settling one marks the bodies it leaves or joins, which are rebuilt after.
    while (!w.dirtyColliders.empty() || !w.dirtyBodies.empty())
    {
        w.settlingColliders.swap(w.dirtyColliders);
        for (const Ref<Collider>& ref : w.settlingColliders)
            if (Collider* collider = ref.Get(); collider && collider->m_slot >= 0 && collider->m_dirty)
                w.SettleCollider(*collider);
        w.settlingColliders.clear();
        w.settlingBodies.swap(w.dirtyBodies);
        for (const Ref<Rigidbody>& ref : w.settlingBodies)
            if (Rigidbody* body = ref.Get(); body && body->m_slot >= 0 && body->m_dirty)
                w.SettleBody(*body);
        w.settlingBodies.clear();
    }
    w.flushing = false;
}
} // namespace Engine
