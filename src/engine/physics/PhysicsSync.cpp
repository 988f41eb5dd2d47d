/*
 * Moves poses both ways between object transforms and Bullet around a step. FollowTransforms
 * compares each transform with the pose last seen, pushes differences into Bullet, and notes each
 * body's speed and whether it was awake. WriteBack relies on those notes to pick the bodies whose
 * pose goes back, and stores the pose it wrote as the seen one, so the next comparison reacts only
 * to outside changes. The counters filled on the way let the contact pass after the step return
 * early, and the recorded speeds decide in WakeIfHit who wakes whom.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BulletConversions.h"
#include "engine/scene/Transform.h"

#include <cmath>

// Transform sync and sleeping: before a step colliders and bodies take their transforms' poses (and
// wake what they leave or meet), after it dynamic bodies write theirs back; quiet bodies rest.
namespace Engine
{
// Works from the cached seen pose and shape scale, not from the live transform, so callers must
// refresh m_seenPosition and m_seenRotation first. The offset turns with the object: at (5, 0, 0),
// turned 90 degrees about z, an offset of (0, 1, 0) puts the shape at (4, 0, 0).
btTransform Physics::Impl::ColliderPose(const Collider& collider)
{
    const Vec3 offset = collider.Internal_ShapeOffset(collider.m_shapeScale);
    return Detail::ToBullet(collider.m_seenPosition + collider.m_seenRotation * offset,
                            collider.m_seenRotation);
}

void Physics::Impl::Place(Rigidbody& rigidbody, Vec3 position, Quat rotation)
{
    btRigidBody& body = *rigidbody.m_body;
    // Bullet's origin for a body is its centre of mass, while callers pass the object's position;
    // WriteBack undoes this same shift.
    const btTransform pose = Detail::ToBullet(position + rotation * rigidbody.m_centerOfMass, rotation);
    rigidbody.Wake();
    // Only the world transform changes for a kinematic body. The interpolation transform keeps the
    // old pose, and the difference between the two is what Bullet turns into a velocity.
    if (rigidbody.m_isKinematic)
        body.setWorldTransform(pose);
    else
    {
        // Both transforms jump together, so the placement is not taken for motion.
        body.setCenterOfMassTransform(pose);
        body.setInterpolationWorldTransform(pose);
    }
}

// Searches with the box stored in the broadphase, not one computed from the current pose. It must
// therefore run before an object is removed or its box refreshed to reach the old neighbours, and
// after the refresh to reach the new ones. Overlapping boxes are enough; no real contact is
// needed.
void Physics::Impl::WakeAround(const btCollisionObject& object)
{
    // An object outside the world has no proxy, hence no box to search with.
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy)
        return;
    struct Waker : btBroadphaseAabbCallback
    {
        const btCollisionObject* self;
        bool process(const btBroadphaseProxy* other) override
        {
            auto* near = static_cast<const btCollisionObject*>(other->m_clientObject);
            // The user index has to be tested before the cast, since the user pointer of a lone
            // collider points at a Collider.
            if (near != self && near->getUserIndex() == USER_BODY)
                if (auto* body = static_cast<Rigidbody*>(near->getUserPointer()); !body->m_isKinematic)
                    body->Wake();
            return true;
        }
    } waker;
    waker.self = &object;
    broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, waker);
}

void Physics::Impl::FollowTransforms()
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
        // An exact comparison, so even the smallest change counts as a move.
        if (position == collider->m_seenPosition && rotation == collider->m_seenRotation)
            continue;
        collider->m_seenPosition = position;
        collider->m_seenRotation = rotation;
        // The broadphase still holds the old box here, which is why this comes before the refresh
        // below.
        if (!collider->m_isTrigger)
            WakeAround(*collider->m_object); // what rested on it where it was
        collider->m_object->setWorldTransform(ColliderPose(*collider));
        // Triggers skip the manual refresh: they are never deactivated, so Bullet updates their
        // boxes during the step.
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
        // A requested move wins over the transform: WriteBack later overwrites whatever the
        // transform held. If only one half was requested, the other comes from the body itself.
        if (rigidbody->m_hasMovePosition || rigidbody->m_hasMoveRotation)
        {
            const Vec3 position =
                rigidbody->m_hasMovePosition ? rigidbody->m_movePosition : rigidbody->Position();
            const Quat rotation = rigidbody->m_hasMoveRotation ? glm::normalize(rigidbody->m_moveRotation)
                                                               : rigidbody->Rotation();
            rigidbody->m_hasMovePosition = false;
            rigidbody->m_hasMoveRotation = false;
            Place(*rigidbody, position, rotation);
            // Makes WriteBack copy the pose to the transform even for a kinematic body, which it
            // would otherwise skip.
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
        // Read after Place, which may have woken the body.
        rigidbody->m_awakeBeforeStep = body.isActive();
        // A kinematic body moving this step pushes whatever it meets, resting or not.
        if (rigidbody->m_isKinematic)
            rigidbody->m_speedBeforeStep = placed ? INFINITY : 0.0f;
        else
            rigidbody->m_speedBeforeStep = body.isActive() ? body.getLinearVelocity().length() : 0.0f;
        // Adds one for each resting body; the next line does the same for bodies at or above
        // WAKE_SPEED, which a placed kinematic body always reaches through its infinite speed.
        restingBodies += rigidbody->m_resting;
        fastBodies += rigidbody->m_speedBeforeStep >= WAKE_SPEED;
    }
}

void Physics::Impl::WriteBack()
{
    for (Rigidbody* rigidbody : bodies)
    {
        if (!rigidbody->m_inWorld)
            continue;
        const btRigidBody& body = *rigidbody->m_body;
        // Testing both sides of the step catches a body that fell asleep during it, whose last
        // movement still has to be written, and one that was woken during it.
        const bool simulated = !rigidbody->m_isKinematic && (rigidbody->m_awakeBeforeStep || body.isActive());
        if (!simulated && !rigidbody->m_moved)
            continue;
        rigidbody->m_moved = false;
        const btTransform& pose = body.getWorldTransform();
        const Quat rotation = Detail::FromBullet(pose.getRotation());
        // The inverse of Place: with no rotation, a body origin of (0, 3, 0) and a centre of mass
        // of (0, 1, 0) give an object position of (0, 2, 0).
        const Vec3 position = Detail::FromBullet(pose.getOrigin()) - rotation * rigidbody->m_centerOfMass;
        Engine::Transform& transform = rigidbody->Transform();
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        // What the transform gives back, so an untouched transform compares equal next step.
        rigidbody->m_seenPosition = transform.Position();
        rigidbody->m_seenRotation = transform.Rotation();
    }
}

void Physics::Impl::WakeIfHit(const btPersistentManifold& manifold, const btCollisionObject* resting,
                              const btCollisionObject* other)
{
    if (resting->getUserIndex() != USER_BODY || other->getUserIndex() != USER_BODY)
        return;
    auto* body = static_cast<Rigidbody*>(resting->getUserPointer());
    const auto* hitter = static_cast<const Rigidbody*>(other->getUserPointer());
    // The speed from before the step is used because the solver has already slowed the hitter by
    // now. At 0.5 m/s it wakes the resting body, at 0.2 it does not. A manifold can exist with no
    // contact points while only the boxes overlap, hence the count.
    if (body->m_resting && !hitter->m_resting && hitter->m_speedBeforeStep >= WAKE_SPEED &&
        manifold.getNumContacts() > 0)
        body->Wake();
}

// Bullet adds to the deactivation time while a body stays under its sleeping thresholds and resets
// it otherwise. At a step of 0.02 seconds, SLEEP_DELAY is about 25 quiet steps in a row.
void Physics::Impl::RestQuietBodies()
{
    for (Rigidbody* rigidbody : bodies)
    {
        const btRigidBody& body = *rigidbody->m_body;
        if (rigidbody->m_inWorld && !rigidbody->m_isKinematic && !rigidbody->m_resting && body.isActive() &&
            body.getDeactivationTime() > SLEEP_DELAY)
            rigidbody->Rest();
    }
}
} // namespace Engine
