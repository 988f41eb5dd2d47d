#include "engine/physics/Physics.h"

#include "engine/physics/BulletConversions.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <memory>

// The world and its step. Membership, transform sync and triggers have files of their own
// (PhysicsWorld.h lists them).
namespace Engine
{
namespace
{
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
} // namespace

Physics::Impl::Impl()
{
    world.setGravity(Detail::ToBullet(gravity));
    // Boxes of sleeping and static objects stay as they are; moves refresh them by hand.
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_numIterations = SOLVER_ITERATIONS;
    dispatcher.setNearCallback(NearCallback);
    dampingStep = Time::FixedDeltaTime();
    gDeactivationTime = SLEEP_DELAY;
}

Physics::Physics()
{
    SetSleeping(true);
}

Physics::~Physics()
{
    if (!m_impl)
        return;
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
}

Physics& Physics::Instance()
{
    return Application::SystemOf<Physics>();
}

Physics* Physics::Current()
{
    return Application::FindSystemOf<Physics>();
}

Physics::Impl& Physics::World()
{
    if (!m_impl)
    {
        m_impl = std::make_unique<Impl>();
        SetSleeping(false);
    }
    return *m_impl;
}

Vec3 Physics::Gravity() const
{
    return m_impl ? m_impl->gravity : Vec3{0.0f, Impl::DEFAULT_GRAVITY_Y, 0.0f};
}

void Physics::SetGravity(Vec3 gravity)
{
    Impl& w = World();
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
    if (!m_impl)
        return; // nothing has joined the world yet
    Impl& w = *m_impl;
    w.TakeMoved();
    Internal_Flush();
    if (fixedDeltaTime != w.dampingStep)
    {
        w.dampingStep = fixedDeltaTime;
        for (Rigidbody* body : w.bodies)
            w.ApplyDamping(*body);
    }
    w.FollowTransforms();
    const bool quiet = w.Quiet();
    w.collidersChanged = false;
    if (!quiet)
    {
        // No sub-steps: exactly one step of the given length.
        w.world.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
        w.WriteBack();
    }
    w.FindPairs();
    if (!quiet)
        w.RestQuietBodies();
    w.FindPairs2D();
    w.Dispatch(w.crossings);
    w.Dispatch(w.crossings2D);
}

int32_t Physics::BodyCount() const
{
    return m_impl ? static_cast<int32_t>(m_impl->bodies.size()) : 0;
}

int32_t Physics::AwakeBodyCount() const
{
    int32_t awake = 0;
    if (!m_impl)
        return awake;
    for (const Rigidbody* body : m_impl->dynamicBodies)
        if (!body->m_resting && body->m_body->isActive())
            ++awake;
    return awake;
}
} // namespace Engine
