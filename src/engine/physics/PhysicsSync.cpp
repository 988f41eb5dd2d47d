/*
 * Carries poses between transforms and the Bullet world around each step, and decides which bodies
 * are awake. A watched transform that changes lands in movedTransforms; TakeMoved turns those into
 * lists of colliders and bodies, and FollowTransforms, run after the flush, gives their poses to
 * Bullet, serves move requests and takes the counts that tell whether the step has work. After
 * Bullet's step WriteBack copies poses the other way and RestQuietBodies puts still bodies to
 * rest. The seen pose on each collider and body ties both directions together: it lets a real move
 * be told from the world's own writing.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConversions.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <utility>

// Transform sync and sleeping: before a step colliders and bodies take their transforms' poses (and
// wake what they leave or meet), after it dynamic bodies write theirs back; quiet bodies rest.
namespace Engine
{
// Works from the seen pose, not the transform, so the seen pose must be up to date before the
// call, as FollowCollider makes it.
btTransform Physics::Impl::ColliderPose(const Collider& collider)
{
    const Vec3 offset = collider.Internal_ShapeOffset(collider.m_shapeScale);
    return Detail::ToBullet(collider.m_seenPosition + collider.m_seenRotation * offset,
                            collider.m_seenRotation);
}

void Physics::Impl::Place(Rigidbody& rigidbody, Vec3 position, Quat rotation)
{
    btRigidBody& body = *rigidbody.m_body;
    // Bullet keeps a body's origin at its centre of mass. An object at (0, 5, 0) turned 90 degrees
    // about z, with its centre at (0, 1, 0), has its body at (-1, 5, 0). WriteBack undoes the same
    // sum.
    const btTransform pose = Detail::ToBullet(position + rotation * rigidbody.m_centerOfMass, rotation);
    rigidbody.Wake();
    // Bullet measures a kinematic body's velocity from its interpolation transform to its world
    // transform, so only the second is set. A dynamic body gets both, or the jump would remain as
    // a gap between the two.
    if (rigidbody.m_isKinematic)
        body.setWorldTransform(pose);
    else
    {
        body.setCenterOfMassTransform(pose);
        body.setInterpolationWorldTransform(pose);
    }
}

void Physics::Impl::WakeAround(const btCollisionObject& object)
{
    // An object outside the world has no proxy and so no box to test. The box is the one last
    // given to the broadphase, not one worked out from the object's present pose.
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy)
        return;
    struct Waker : btBroadphaseAabbCallback
    {
        const btCollisionObject* self;
        bool process(const btBroadphaseProxy* other) override
        {
            auto* near = static_cast<const btCollisionObject*>(other->m_clientObject);
            // The user index must be tested before the cast: the pointer of a collider on its own
            // is not a Rigidbody. Kinematic bodies are passed over, as only their own moves keep
            // them awake.
            if (near != self && near->getUserIndex() == USER_BODY)
                if (auto* body = static_cast<Rigidbody*>(near->getUserPointer()); !body->m_isKinematic)
                    body->Wake();
            return true;
        }
    } waker;
    waker.self = &object;
    broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, waker);
}

Physics::Impl::~Impl()
{
    // Another world may have become the watcher since; only this one's own registration is taken
    // back, so no pointer to a dead world stays behind.
    if (Engine::Transform::Internal_Watcher() == this)
        Engine::Transform::Internal_SetWatcher(nullptr);
}

void Physics::Impl::Internal_TransformChanged(Engine::Transform& transform)
{
    // Only noted here and handled in the next TakeMoved. A transform listed twice does no harm, as
    // the second visit finds its pose already seen.
    movedTransforms.emplace_back(&transform);
}

void Physics::Impl::Watch(const Engine::Transform& transform)
{
    if (Engine::Transform::Internal_Watcher() != this)
        Engine::Transform::Internal_SetWatcher(this);
    transform.Internal_Watch();
}

void Physics::Impl::TakeMoved()
{
    const TypeInfo& colliderType = Collider::StaticType();
    const TypeInfo& bodyType = Rigidbody::StaticType();
    for (const Ref<Engine::Transform>& ref : movedTransforms)
    {
        const Engine::Transform* transform = ref.Get();
        if (!transform)
            continue;
        // Stays false when no registered collider or body is left on the object; the transform is
        // then not watched again and its later moves cost nothing here.
        bool watched = false;
        for (const auto& component : transform->GameObject().Components())
        {
            if (component.get() == transform)
                continue;
            const TypeInfo& type = component->GetType();
            if (type.IsA(colliderType))
            {
                auto& collider = static_cast<Collider&>(*component);
                if (collider.m_slot < 0)
                    continue;
                watched = true;
                // Bullet's shape is built for one scale, so a new scale needs a new shape, while a
                // plain move does not. A collider that is already dirty will be rebuilt anyway.
                if (!collider.m_dirty && transform->LossyScale() != collider.m_shapeScale)
                    MarkDirty(collider); // rebuilt in the flush that follows
                followColliders.push_back(&collider);
            }
            else if (type.IsA(bodyType))
            {
                auto& rigidbody = static_cast<Rigidbody&>(*component);
                if (rigidbody.m_slot < 0)
                    continue;
                watched = true;
                followBodies.push_back(&rigidbody);
            }
        }
        if (watched)
            Watch(*transform);
    }
    movedTransforms.clear();
}

void Physics::Impl::List(std::vector<Rigidbody*>& list, int32_t Rigidbody::*slot, Rigidbody& rigidbody)
{
    if (rigidbody.*slot >= 0)
        return;
    rigidbody.*slot = static_cast<int32_t>(list.size());
    list.push_back(&rigidbody);
}

void Physics::Impl::Unlist(std::vector<Rigidbody*>& list, int32_t Rigidbody::*slot, Rigidbody& rigidbody)
{
    // Removal in constant time: the last body fills the gap. Taking A out of {A, B, C} gives {C,
    // B} with C's slot now 0. The order of the list is therefore not kept, and a loop that unlists
    // must visit the same index again.
    const int32_t at = rigidbody.*slot;
    if (at < 0)
        return;
    Rigidbody* last = list.back();
    list[static_cast<size_t>(at)] = last;
    last->*slot = at;
    list.pop_back();
    // Written last, because the removed body may itself be the last one, whose slot was set to its
    // old index just above.
    rigidbody.*slot = -1;
}

void Physics::Impl::KeepAwake(Rigidbody& rigidbody, uint32_t untilStep)
{
    // Calling this for a body already listed only moves its limit. With a limit of 7 the body is
    // kept through step 7, then unlisted and put to sleep in step 8.
    rigidbody.m_awakeUntil = untilStep;
    List(movingKinematic, &Rigidbody::m_movingSlot, rigidbody);
}

void Physics::Impl::FollowCollider(Collider& collider, const Engine::Transform& transform)
{
    const Vec3 position = transform.Position();
    const Quat rotation = transform.Rotation();
    if (position == collider.m_seenPosition && rotation == collider.m_seenRotation)
        return;
    collider.m_seenPosition = position;
    collider.m_seenRotation = rotation;
    // Makes Quiet false, so this step counts as one in which something can change.
    collidersChanged = true;
    // Must come before the new pose reaches the broadphase, while the proxy still has the old box.
    // Triggers hold nothing up, so they wake nobody.
    if (!collider.m_isTrigger)
        WakeAround(*collider.m_object); // what rested on it where it was
    collider.m_object->setWorldTransform(ColliderPose(collider));
    if (!collider.m_isTrigger)
    {
        // Without this the second WakeAround would search the old box again.
        world.updateSingleAabb(collider.m_object.get());
        WakeAround(*collider.m_object); // and what it now meets
    }
}

void Physics::Impl::FollowTransforms()
{
    // Counted up first, since the limits given to KeepAwake below are compared with the number of
    // the step being taken.
    ++step;
    restingBodies = 0;
    fastBodies = 0;
    awakeBodies = 0;
    // What moved since the last step: colliders on their own take their transforms' poses, and a
    // kinematic body follows its transform (a dynamic one moved by hand is placed there). Parts of
    // bodies move with them; bodies with a move request are placed below.
    for (Collider* collider : followColliders)
        if (collider->m_slot >= 0 && collider->m_inWorld)
            FollowCollider(*collider, collider->Transform());
    followColliders.clear();
    for (Rigidbody* rigidbody : followBodies)
    {
        // A pending request wins over a transform moved by hand: the body is placed by the request
        // below, and WriteBack then overwrites the transform.
        if (rigidbody->m_slot < 0 || !rigidbody->m_inWorld || rigidbody->m_hasMovePosition ||
            rigidbody->m_hasMoveRotation)
            continue;
        const Engine::Transform& transform = rigidbody->Transform();
        const Vec3 position = transform.Position();
        const Quat rotation = transform.Rotation();
        if (position == rigidbody->m_seenPosition && rotation == rigidbody->m_seenRotation)
            continue;
        rigidbody->m_seenPosition = position;
        rigidbody->m_seenRotation = rotation;
        Place(*rigidbody, position, rotation);
        if (rigidbody->m_isKinematic)
        {
            // Counts as faster than WAKE_SPEED however short the move, so a resting body it
            // touches is woken.
            rigidbody->m_speedBeforeStep = INFINITY;
            KeepAwake(*rigidbody, step);
        }
    }
    followBodies.clear();

    // Move requests; one for a body not in the world yet waits for it.
    size_t waiting = 0;
    // Requests that must wait are packed to the front in place; waiting never passes the entry
    // being read. If only B of {A, B, C} is not in the world yet, B moves to index 0 and the
    // resize leaves {B}.
    for (const Ref<Rigidbody>& ref : moveRequests)
    {
        Rigidbody* rigidbody = ref.Get();
        if (!rigidbody || rigidbody->m_slot < 0 ||
            (!rigidbody->m_hasMovePosition && !rigidbody->m_hasMoveRotation))
            continue;
        if (!rigidbody->m_inWorld)
        {
            moveRequests[waiting++] = ref;
            continue;
        }
        // The half that was not asked for keeps the body's present pose in the world.
        const Vec3 position =
            rigidbody->m_hasMovePosition ? rigidbody->m_movePosition : rigidbody->Position();
        // MoveRotation checks only that the numbers are finite, so the length is put right here.
        const Quat rotation =
            rigidbody->m_hasMoveRotation ? glm::normalize(rigidbody->m_moveRotation) : rigidbody->Rotation();
        rigidbody->m_hasMovePosition = false;
        rigidbody->m_hasMoveRotation = false;
        Place(*rigidbody, position, rotation);
        rigidbody->m_moved = true;
        movedBodies.push_back(ref);
        if (rigidbody->m_isKinematic)
        {
            rigidbody->m_speedBeforeStep = INFINITY;
            KeepAwake(*rigidbody, step);
        }
    }
    moveRequests.resize(waiting);

    // Comes after all placing, because Place wakes bodies and those must count as awake in this
    // step.
    for (Rigidbody* rigidbody : dynamicBodies)
    {
        const btRigidBody& body = *rigidbody->m_body;
        rigidbody->m_awakeBeforeStep = body.isActive();
        awakeBodies += body.isActive();
        rigidbody->m_speedBeforeStep = body.isActive() ? body.getLinearVelocity().length() : 0.0f;
        restingBodies += rigidbody->m_resting;
        fastBodies += rigidbody->m_speedBeforeStep >= WAKE_SPEED;
    }

    // A kinematic body moving this step pushes whatever it meets, resting or not; one that did not
    // move in it sleeps (its velocity, measured from its moves, is nought again).
    for (size_t i = 0; i < movingKinematic.size();)
    {
        Rigidbody& rigidbody = *movingKinematic[i];
        // A body switched to dynamic since it was listed is dropped from the list too, but not put
        // to sleep.
        if (rigidbody.m_isKinematic && rigidbody.m_awakeUntil >= step)
        {
            fastBodies += rigidbody.m_speedBeforeStep >= WAKE_SPEED;
            ++i;
            continue;
        }
        Unlist(movingKinematic, &Rigidbody::m_movingSlot, rigidbody); // the last one moves to i
        if (rigidbody.m_isKinematic)
        {
            rigidbody.m_speedBeforeStep = 0.0f;
            rigidbody.Rest();
        }
    }
}

void Physics::Impl::WriteBack(Rigidbody& rigidbody)
{
    rigidbody.m_moved = false;
    const btTransform& pose = rigidbody.m_body->getWorldTransform();
    const Quat rotation = Detail::FromBullet(pose.getRotation());
    const Vec3 position = Detail::FromBullet(pose.getOrigin()) - rotation * rigidbody.m_centerOfMass;
    Engine::Transform& transform = rigidbody.Transform();
    // Not a move for the body to follow, but one for a trigger on its object; what sits below the body
    // hears of it either way.
    if (!rigidbody.m_ridden)
        transform.Internal_Unwatch();
    // When the body is ridden this write is reported and lists the body for the next step; its
    // pose then equals the seen one, so only the trigger follows.
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    // What the transform gives back, so an untouched transform compares equal next step.
    rigidbody.m_seenPosition = transform.Position();
    rigidbody.m_seenRotation = transform.Rotation();
    Watch(transform);
}

void Physics::Impl::WriteBack()
{
    // A body hit during the step was asleep before it and is active after; one that fell asleep is
    // the reverse. Both moved. Bodies asleep at both ends are skipped.
    for (Rigidbody* rigidbody : dynamicBodies)
        if (rigidbody->m_moved || rigidbody->m_awakeBeforeStep || rigidbody->m_body->isActive())
            WriteBack(*rigidbody);
    // Reaches the kinematic bodies, which dynamicBodies lacks. A dynamic body was written above,
    // which cleared m_moved, so it is not written twice.
    for (const Ref<Rigidbody>& ref : movedBodies)
        if (Rigidbody* rigidbody = ref.Get(); rigidbody && rigidbody->m_inWorld && rigidbody->m_moved)
            WriteBack(*rigidbody);
    movedBodies.clear();
}

void Physics::Impl::WakeIfHit(const btPersistentManifold& manifold, const btCollisionObject* resting,
                              const btCollisionObject* other)
{
    if (resting->getUserIndex() != USER_BODY || other->getUserIndex() != USER_BODY)
        return;
    auto* body = static_cast<Rigidbody*>(resting->getUserPointer());
    const auto* hitter = static_cast<const Rigidbody*>(other->getUserPointer());
    // The speed from before the step is used because the collision has already changed the
    // hitter's velocity. A hitter at 0.5 m/s wakes the body, one creeping at 0.1 does not. Bullet
    // can keep a manifold for boxes that merely overlap, hence the contact count.
    if (body->m_resting && !hitter->m_resting && hitter->m_speedBeforeStep >= WAKE_SPEED &&
        manifold.getNumContacts() > 0)
        body->Wake();
}

void Physics::Impl::RestQuietBodies()
{
    for (Rigidbody* rigidbody : dynamicBodies)
    {
        const btRigidBody& body = *rigidbody->m_body;
        // Bullet adds up this time while a body stays under its sleeping speeds and zeroes it when
        // the body exceeds them. With steps of 0.02 s a body rests after about 25 quiet ones.
        if (!rigidbody->m_resting && body.isActive() && body.getDeactivationTime() > SLEEP_DELAY)
            rigidbody->Rest();
    }
}
} // namespace Engine
