/*
 * Ties a 3D collider's lifetime and changes to the physics world. Enabling registers it and
 * disabling or destruction removes it, while later changes are reported only when it holds a slot
 * in the world's list.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace Engine
{
Collider::Collider() = default;

Collider::~Collider()
{
    // Reached without OnDisable at shutdown and when a whole tree goes without hooks.
    if (m_slot >= 0)
        if (Physics* physics = Physics::Current())
            physics->Internal_Remove(*this, false);
}

void Collider::SetIsTrigger(bool isTrigger)
{
    if (m_isTrigger == isTrigger)
        return;
    m_isTrigger = isTrigger;
    if (m_slot >= 0)
        Physics::Instance().Internal_Changed(*this);
}

// Walks from the collider's own object towards the root and returns the first active, enabled
// body. A disabled body is passed over, so one further up can still be found.
Rigidbody* Collider::AttachedRigidbody() const
{
    for (Engine::GameObject* object = &GameObject(); object; object = object->ParentObject())
        for (const auto& component : object->Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->IsActiveAndEnabled())
                return body;
    return nullptr;
}

void Collider::OnEnable()
{
    Physics::Instance().Internal_Add(*this);
}

void Collider::OnDisable()
{
    // Current gives null when no application runs, where Instance would throw.
    if (Physics* physics = Physics::Current())
        physics->Internal_Remove(*this, true);
}

void Collider::ShapeChanged()
{
    // Set even while unregistered, so a size changed on a disabled collider is not lost.
    m_shapeDirty = true;
    if (m_slot >= 0)
        Physics::Instance().Internal_Changed(*this);
}
} // namespace Engine
