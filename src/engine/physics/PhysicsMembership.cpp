#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/ShapeCache.h"
#include "engine/scene/Transform.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

// Colliders and bodies joining and leaving the Bullet world: where each collider belongs (a body's
// shape or on its own), the shapes, masses and flags of bodies, applied in one pass before a step.
namespace Engine
{
namespace
{
// Hull pieces land on a face of a box only when the box has its faces too (else Bullet finds one contact
// point at a time and the piece rocks). Building them costs tens of microseconds a box, so only the
// boxes that stay put get them (floors, walls, kinematic bodies), once for each size through the cache.
void GiveFaces(std::shared_ptr<btCollisionShape>& shape)
{
    shape = Detail::ShapeCache::WithFaces(shape);
}

float PerSecondDamping(float drag, float step)
{
    // Bullet scales the velocity by (1 - damping)^step each step; this makes that 1 / (1 + drag * step).
    if (!(drag > 0.0f) || !(step > 0.0f))
        return 0.0f;
    return 1.0f - std::pow(1.0f + drag * step, -1.0f / step);
}
} // namespace

void Physics::Impl::MarkDirty(Collider& collider)
{
    if (collider.m_slot < 0 || collider.m_dirty)
        return;
    collider.m_dirty = true;
    dirtyColliders.emplace_back(&collider);
}

void Physics::Impl::MarkDirty(Rigidbody& body)
{
    if (body.m_slot < 0 || body.m_dirty)
        return;
    body.m_dirty = true;
    dirtyBodies.emplace_back(&body);
}

void Physics::Impl::RemoveFromWorld(Collider& collider)
{
    if (!collider.m_inWorld)
        return;
    if (collider.m_object->hasContactResponse()) // it may have held something up
        WakeAround(*collider.m_object);
    else
        --triggersInWorld;
    world.removeCollisionObject(collider.m_object.get());
    collider.m_inWorld = false;
}

void Physics::Impl::RemoveFromWorld(Rigidbody& body)
{
    if (!body.m_inWorld)
        return;
    WakeAround(*body.m_body);
    world.removeRigidBody(body.m_body.get());
    body.m_inWorld = false;
    Unlist(dynamicBodies, &Rigidbody::m_dynamicSlot, body);
    Unlist(movingKinematic, &Rigidbody::m_movingSlot, body);
}

void Physics::Impl::DetachFromBody(Collider& collider)
{
    Rigidbody* body = collider.m_body;
    if (!body)
        return;
    RemoveFromWorld(*body);
    std::erase(body->m_colliders, &collider);
    MarkDirty(*body);
    collider.m_body = nullptr;
}

Rigidbody* Physics::Impl::FindOwner(Collider& collider)
{
    for (GameObject* object = &collider.GameObject(); object; object = object->ParentObject())
        for (const auto& component : object->Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->m_slot >= 0)
                return body;
    return nullptr;
}

void Physics::Impl::ApplyDamping(Rigidbody& body)
{
    body.m_body->setDamping(PerSecondDamping(body.m_drag, dampingStep),
                            PerSecondDamping(body.m_angularDrag, dampingStep));
}

void Physics::Impl::SettleCollider(Collider& collider)
{
    collider.m_dirty = false;
    RemoveFromWorld(collider);
    DetachFromBody(collider);
    const Engine::Transform& transform = collider.Transform();
    const Vec3 scale = transform.LossyScale();
    if (collider.m_shapeDirty || !collider.m_shape || scale != collider.m_shapeScale)
    {
        collider.m_shape = Detail::ShapeCache::Share(collider.Internal_BuildShape(scale));
        collider.m_shapeScale = scale;
        collider.m_shapeDirty = false;
    }
    Watch(transform); // moves and scaling from now on
    collider.m_owner = FindOwner(collider);
    if (!collider.m_isTrigger && collider.m_owner)
    {
        collider.m_object.reset();
        collider.m_body = collider.m_owner;
        collider.m_owner->m_colliders.push_back(&collider);
        MarkDirty(*collider.m_owner);
        return;
    }
    if (collider.m_owner && &collider.m_owner->GameObject() == &collider.GameObject())
        collider.m_owner->m_ridden = true; // its pose written back is a move for this collider
    if (!collider.m_object)
        collider.m_object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *collider.m_object;
    if (!collider.m_isTrigger)
        GiveFaces(collider.m_shape); // before Bullet holds the shape: the faced box is another shape
    object.setCollisionShape(collider.m_shape.get());
    object.setUserPointer(&collider);
    object.setUserIndex(USER_COLLIDER);
    object.setFriction(FRICTION);
    collider.m_seenPosition = transform.Position();
    collider.m_seenRotation = transform.Rotation();
    object.setWorldTransform(ColliderPose(collider));
    if (collider.m_isTrigger)
    {
        ++triggersInWorld;
        // Not static: Bullet would skip its pairs with static colliders. Always awake, so it keeps
        // testing against resting bodies; without contact response, so it never pushes.
        object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object.forceActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(&object, GROUP_TRIGGER, MASK_TRIGGER);
    }
    else
    {
        // Asleep, so Bullet neither refreshes its box every step nor tests it against sleeping bodies;
        // a move refreshes the box by hand.
        object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object.forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(&object, GROUP_FIXED, MASK_FIXED);
    }
    collider.m_inWorld = true;
    collidersChanged = true;
}

void Physics::Impl::SettleBody(Rigidbody& rigidbody)
{
    rigidbody.m_dirty = false;
    RemoveFromWorld(rigidbody);
    btRigidBody& body = *rigidbody.m_body;
    const Engine::Transform& transform = rigidbody.Transform();
    const Vec3 position = transform.Position();
    const Quat rotation = transform.Rotation();
    const std::vector<Collider*>& parts = rigidbody.m_colliders;

    // Faces first: the faced box is another shape, and the body's shape below refers to the parts'.
    if (rigidbody.m_isKinematic)
        for (Collider* part : parts)
            GiveFaces(part->m_shape);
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
        auto compound = std::make_unique<btCompoundShape>(parts.size() > 8, static_cast<int>(parts.size()));
        const Quat toBody = glm::inverse(rotation);
        std::vector<std::pair<Vec3, Quat>> poses;
        Vec3 weighted{0.0f};
        float total = 0.0f;
        for (Collider* part : parts)
        {
            const Engine::Transform& at = part->Transform();
            const Quat relative = &at == &transform ? Quat(1.0f, 0.0f, 0.0f, 0.0f) : toBody * at.Rotation();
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
    Watch(transform);
    rigidbody.m_speedBeforeStep = 0.0f;
    if (rigidbody.m_isKinematic)
    {
        world.addRigidBody(&body, GROUP_FIXED, MASK_FIXED);
        KeepAwake(rigidbody, step + 1);
    }
    else
    {
        world.addRigidBody(&body, GROUP_DYNAMIC, MASK_DYNAMIC);
        List(dynamicBodies, &Rigidbody::m_dynamicSlot, rigidbody);
    }
    rigidbody.m_inWorld = true;
    body.activate(true);
}

// A collider or body joining makes the world; one that is not in it (slot -1) has nothing to undo.
void Physics::Internal_Add(Collider& collider)
{
    if (collider.m_slot >= 0)
        return;
    Impl& w = World();
    collider.m_slot = static_cast<int32_t>(w.colliders.size());
    w.colliders.push_back(&collider);
    w.MarkDirty(collider);
}

void Physics::Internal_Remove(Collider& collider, bool notify)
{
    if (collider.m_slot < 0)
        return;
    Impl& w = *m_impl;
    w.RemoveFromWorld(collider);
    w.DetachFromBody(collider);
    collider.m_owner = nullptr;
    Collider* last = w.colliders.back();
    w.colliders[static_cast<size_t>(collider.m_slot)] = last;
    last->m_slot = collider.m_slot;
    w.colliders.pop_back();
    collider.m_slot = -1;
    collider.m_dirty = false;
    w.DropPairsOf(collider, notify);
}

void Physics::Internal_Changed(Collider& collider)
{
    if (m_impl)
        m_impl->MarkDirty(collider);
}

void Physics::Internal_Add(Rigidbody& body)
{
    if (body.m_slot >= 0)
        return;
    Impl& w = World();
    body.m_slot = static_cast<int32_t>(w.bodies.size());
    w.bodies.push_back(&body);
    w.MarkDirty(body);
    // Solid colliders below it may belong to it now.
    for (Collider* collider : body.GameObject().GetComponentsInChildren<Collider>())
        w.MarkDirty(*collider);
}

void Physics::Internal_Remove(Rigidbody& body)
{
    if (body.m_slot < 0)
        return;
    Impl& w = *m_impl;
    w.RemoveFromWorld(body);
    for (Collider* collider : body.m_colliders)
    {
        collider->m_body = nullptr;
        w.MarkDirty(*collider);
    }
    body.m_colliders.clear();
    // A collider names the body above it as its owner, so only the body's own tree can hold one.
    body.GameObject().VisitTree(true,
                                [&](const GameObject& object)
                                {
                                    for (const auto& component : object.Components())
                                        if (auto* collider = dynamic_cast<Collider*>(component.get());
                                            collider && collider->m_owner == &body)
                                        {
                                            collider->m_owner = nullptr;
                                            w.MarkDirty(*collider);
                                        }
                                    return true;
                                });
    Rigidbody* last = w.bodies.back();
    w.bodies[static_cast<size_t>(body.m_slot)] = last;
    last->m_slot = body.m_slot;
    w.bodies.pop_back();
    body.m_slot = -1;
    body.m_dirty = false;
}

void Physics::Internal_Changed(Rigidbody& body)
{
    if (m_impl)
        m_impl->MarkDirty(body);
}

void Physics::Internal_MoveRequested(Rigidbody& body)
{
    if (m_impl && body.m_slot >= 0)
        m_impl->moveRequests.emplace_back(&body);
}

void Physics::Internal_Add(Collider2D& collider)
{
    if (collider.m_slot >= 0)
        return;
    Impl& w = World();
    collider.m_slot = static_cast<int32_t>(w.colliders2D.size());
    w.colliders2D.push_back(&collider);
}

void Physics::Internal_Remove(Collider2D& collider, bool notify)
{
    if (collider.m_slot < 0)
        return;
    Impl& w = *m_impl;
    Collider2D* last = w.colliders2D.back();
    w.colliders2D[static_cast<size_t>(collider.m_slot)] = last;
    last->m_slot = collider.m_slot;
    w.colliders2D.pop_back();
    collider.m_slot = -1;
    w.DropPairsOf(collider, notify);
}

void Physics::Internal_Flush()
{
    if (!m_impl)
        return;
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
