#pragma once
// The inside of Physics, shared by its source files: Physics.cpp (the world and its step),
// PhysicsMembership.cpp (colliders and bodies joining and leaving the Bullet world),
// PhysicsSync.cpp (following transforms, writing poses back, sleeping) and PhysicsTriggers.cpp
// (overlapping pairs and their enter/exit reports). Only src/engine/physics includes it: it brings
// Bullet's headers.
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace Engine
{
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

// A pair that began (enter) or ended since the last report.
template <class C> struct Crossing
{
    bool enter;
    Ref<C> a;
    Ref<C> b;
};

struct Physics::Impl final : TransformWatcher
{
    // Broadphase groups. Body-less solid colliders and kinematic bodies never pair with each other
    // (nothing would push them apart); triggers pair with everything.
    static constexpr int GROUP_DYNAMIC = btBroadphaseProxy::DefaultFilter;
    static constexpr int GROUP_FIXED = btBroadphaseProxy::StaticFilter;
    static constexpr int GROUP_TRIGGER = btBroadphaseProxy::SensorTrigger;
    static constexpr int MASK_DYNAMIC = btBroadphaseProxy::AllFilter;
    static constexpr int MASK_FIXED = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    static constexpr int MASK_TRIGGER = btBroadphaseProxy::AllFilter;

    // What a Bullet object's user pointer points at.
    static constexpr int USER_COLLIDER = 1;
    static constexpr int USER_BODY = 2;

    // A body slower than these for SLEEP_DELAY seconds rests (Rigidbody::Rest), and a whole quiet island
    // of touching bodies sleeps in Bullet the same way.
    static constexpr float SLEEP_LINEAR = 0.1f;  // metres per second
    static constexpr float SLEEP_ANGULAR = 0.2f; // radians per second
    static constexpr float SLEEP_DELAY = 0.5f;   // seconds
    // Bullet multiplies both sides' friction: 0.56 between two colliders.
    static constexpr float FRICTION = 0.75f;
    // A body at least this fast at the start of a step wakes a resting body it touches.
    static constexpr float WAKE_SPEED = 0.3f; // metres per second
    // Bullet treats a body without mass as static.
    static constexpr float MIN_MASS = 1e-6f;
    static constexpr int SOLVER_ITERATIONS = 10;
    static constexpr float DEFAULT_GRAVITY_Y = -9.81f;

    // Contact manifolds and pair algorithms come from pools made with the world (more than that comes
    // from the heap). Bullet's default of 4,096 each takes 2.4 ms to lay out, the longest part of a
    // scene's first load; a stump's pieces in flight need far fewer.
    static constexpr int CONTACT_POOL_SIZE = 1024;
    static btDefaultCollisionConstructionInfo ConstructionInfo()
    {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = CONTACT_POOL_SIZE;
        info.m_defaultMaxCollisionAlgorithmPoolSize = CONTACT_POOL_SIZE;
        return info;
    }

    Impl();
    ~Impl();

    btDefaultCollisionConfiguration configuration{ConstructionInfo()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    Vec3 gravity{0.0f, DEFAULT_GRAVITY_Y, 0.0f};
    float dampingStep = 0.02f;        // the step the bodies' damping is set for
    std::vector<Collider*> colliders; // registered (enabled on active objects)
    std::vector<Rigidbody*> bodies;
    std::vector<Rigidbody*> dynamicBodies; // in the world and not kinematic
    // The watched transforms that changed since the last step, then the colliders and bodies on them
    // (taken before the flush, followed after it in the same step); only these are visited.
    std::vector<Ref<Engine::Transform>> movedTransforms;
    std::vector<Collider*> followColliders;
    std::vector<Rigidbody*> followBodies;
    std::vector<Ref<Rigidbody>> moveRequests; // MovePosition/MoveRotation since the last step
    std::vector<Ref<Rigidbody>> movedBodies;  // placed by a request in this step: their poses go back
    // Kinematic bodies placed (or put in the world) lately: awake until a step without a move, then asleep,
    // so Bullet neither measures their velocity nor refreshes their boxes.
    std::vector<Rigidbody*> movingKinematic;
    uint32_t step = 0; // steps taken, counting the one being taken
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
    // Whether the contact pass after the step has work: triggers are counted as they join and leave,
    // resting and fast bodies while following the transforms.
    int32_t triggersInWorld = 0;
    int32_t restingBodies = 0;
    int32_t fastBodies = 0;
    int32_t awakeBodies = 0;       // dynamic ones, at the start of the step
    bool collidersChanged = false; // a collider on its own joined the world or moved since the last step
    bool flushing = false;

    // Membership (PhysicsMembership.cpp).
    void MarkDirty(Collider& collider);
    void MarkDirty(Rigidbody& body);
    void RemoveFromWorld(Collider& collider);
    void RemoveFromWorld(Rigidbody& body);
    // The body leaves the world first: its shape refers to the collider's, which may be rebuilt or freed.
    void DetachFromBody(Collider& collider);
    static Rigidbody* FindOwner(Collider& collider);
    void ApplyDamping(Rigidbody& body);
    // Decides where the collider belongs (a body's shape or on its own), rebuilding its shape if needed.
    void SettleCollider(Collider& collider);
    // Builds the body's shape from its colliders, sets its mass and flags and puts it in the world at its
    // transform's pose.
    void SettleBody(Rigidbody& rigidbody);

    // Transform sync and sleeping (PhysicsSync.cpp).
    void Internal_TransformChanged(Engine::Transform& transform) override;
    // The transform reports its next change here.
    void Watch(const Engine::Transform& transform);
    // Takes the colliders and bodies whose transforms changed since the last step and watches those
    // transforms again; colliders scaled with them rebuild their shapes in the flush that follows.
    void TakeMoved();
    // A kinematic body stays awake for the step after this one (it was placed or joined the world).
    void KeepAwake(Rigidbody& rigidbody, uint32_t untilStep);
    // Lists of bodies that know their index in them (a slot member, -1 when not listed).
    static void List(std::vector<Rigidbody*>& list, int32_t Rigidbody::*slot, Rigidbody& rigidbody);
    static void Unlist(std::vector<Rigidbody*>& list, int32_t Rigidbody::*slot, Rigidbody& rigidbody);
    void FollowCollider(Collider& collider, const Engine::Transform& transform);
    void WriteBack(Rigidbody& rigidbody);
    static btTransform ColliderPose(const Collider& collider);
    // Puts a body at an object pose: a kinematic body sweeps there in the next step (Bullet derives its
    // velocity from the move, so it pushes), a dynamic one is placed there keeping its velocity.
    static void Place(Rigidbody& rigidbody, Vec3 position, Quat rotation);
    // Wakes the bodies whose boxes meet this one: what rested on something that moved or went away.
    void WakeAround(const btCollisionObject& object);
    void FollowTransforms();
    // Nothing can change in this step: every dynamic body sleeps, no kinematic body moves or has just
    // stopped, and no collider on its own joined or moved since the last step (triggers keep the
    // contacts they had). Bullet's step would only visit every body.
    bool Quiet() const { return awakeBodies == 0 && movingKinematic.empty() && !collidersChanged; }
    void WriteBack();
    // A resting body touched by a body that came at it fast enough (or by a moving kinematic one) wakes.
    static void WakeIfHit(const btPersistentManifold& manifold, const btCollisionObject* resting,
                          const btCollisionObject* other);
    // Dynamic bodies quiet for SLEEP_DELAY rest, whatever the rest of their pile does.
    void RestQuietBodies();

    // Triggers and their reports (PhysicsTriggers.cpp).
    static Collider* ColliderOf(const btCollisionObject* object, int part);
    void FindPairs();
    void FindPairs2D();
    // The pairs a leaving collider was part of end; notify: report them as exits now.
    void DropPairsOf(Collider& collider, bool notify);
    void DropPairsOf(Collider2D& collider, bool notify);
    // Sends each crossing to the behaviours of both objects (and of a body's object when a collider sits
    // on its child). Callbacks may enable, disable or destroy colliders, so everything is looked up again.
    void Dispatch(std::vector<Crossing<Collider>>& list);
    void Dispatch(std::vector<Crossing<Collider2D>>& list);
};
} // namespace Engine
