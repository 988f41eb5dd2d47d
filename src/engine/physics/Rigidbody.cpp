/*
 * Wraps one Bullet body that lives as long as the component, so velocities can be set and read
 * even while it is outside the world. Setters keep the value and, once the body is registered
 * (m_slot of 0 or more), report the change to Physics, which applies it later. Forces and sleep
 * calls go through LiveWorld, which settles pending changes first, and act on Bullet at once;
 * moves only leave a request for the next step. Rest and Wake switch a dynamic body between
 * massless and its real mass, so whatever needs the mass must wake it first.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Checks.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace Engine
{
namespace
{
// The shape of a body before the world gives it its colliders' shapes.
btCollisionShape* NoShape()
{
    // Shared by all bodies; Bullet does not take ownership of a shape, so no body frees it.
    static btEmptyShape shape;
    return &shape;
}
} // namespace

// There is no motion state: poses are read from and written to the body's world transform
// directly.
Rigidbody::Rigidbody() : m_body(std::make_unique<btRigidBody>(1.0f, nullptr, NoShape())) {}

Rigidbody::~Rigidbody()
{
    // Reached without OnDisable at shutdown and when a whole tree goes without hooks.
    if (m_slot >= 0)
        if (Physics* physics = Physics::Current())
            physics->Internal_Remove(*this);
}

Physics* Rigidbody::LiveWorld() const
{
    if (m_slot < 0)
        return nullptr;
    Physics* physics = Physics::Current();
    if (physics)
        physics->Internal_Flush();
    // Read after the flush, which may be what puts the body in the world or takes it out.
    return m_inWorld ? physics : nullptr;
}

void Rigidbody::SetMass(float mass)
{
    // The check comes first, so a refused mass leaves the old one in place. Bullet's own mass is
    // not touched here, as a resting body must stay massless.
    m_mass = Checks::Above(mass, 0.0f, "Rigidbody.mass");
    if (m_slot >= 0)
        Physics::Instance().Internal_Changed(*this);
}

void Rigidbody::SetIsKinematic(bool isKinematic)
{
    // Without this return, setting the same value again would stop a moving body.
    if (m_isKinematic == isKinematic)
        return;
    m_isKinematic = isKinematic;
    // A kinematic body's velocity is only the record of its last move; the dynamic body starts at rest.
    m_body->setLinearVelocity(btVector3(0, 0, 0));
    m_body->setAngularVelocity(btVector3(0, 0, 0));
    if (m_slot >= 0)
        Physics::Instance().Internal_Changed(*this);
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    m_useGravity = useGravity;
    if (m_slot >= 0)
        Physics::Instance().Internal_Changed(*this);
}

void Rigidbody::SetDrag(float drag)
{
    m_drag = Checks::AtLeast(drag, 0.0f, "Rigidbody.drag");
    if (m_slot >= 0)
        Physics::Instance().Internal_Changed(*this);
}

void Rigidbody::SetAngularDrag(float angularDrag)
{
    m_angularDrag = Checks::AtLeast(angularDrag, 0.0f, "Rigidbody.angularDrag");
    if (m_slot >= 0)
        Physics::Instance().Internal_Changed(*this);
}

Vec3 Rigidbody::Velocity() const
{
    return Detail::FromBullet(m_body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vec3 velocity)
{
    Checks::Finite(velocity, "Rigidbody.velocity");
    // A sleeping body would hold the new velocity without moving. A kinematic one is moved by its
    // pose, so it is not woken.
    if (!m_isKinematic)
        Wake();
    m_body->setLinearVelocity(Detail::ToBullet(velocity));
}

Vec3 Rigidbody::AngularVelocity() const
{
    return Detail::FromBullet(m_body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vec3 angularVelocity)
{
    Checks::Finite(angularVelocity, "Rigidbody.angularVelocity");
    if (!m_isKinematic)
        Wake();
    m_body->setAngularVelocity(Detail::ToBullet(angularVelocity));
}

Vec3 Rigidbody::Position() const
{
    if (!m_inWorld)
        return Transform().Position();
    // Takes the centre of mass back out, the reverse of Physics::Impl::Place. A transform moved by
    // hand does not show here until the next step has followed it.
    const btTransform& pose = m_body->getWorldTransform();
    return Detail::FromBullet(pose.getOrigin()) - Detail::FromBullet(pose.getRotation()) * m_centerOfMass;
}

Quat Rigidbody::Rotation() const
{
    if (!m_inWorld)
        return Transform().Rotation();
    return Detail::FromBullet(m_body->getWorldTransform().getRotation());
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode)
{
    // Checked before the early returns, so a bad caller fails the same whatever the body's state.
    Checks::Finite(force, "Rigidbody.AddForce force");
    if (m_isKinematic || !LiveWorld())
        return;
    // Has to precede the switch: while the body rests its mass is 0, so Acceleration would add no
    // force and an impulse would change nothing.
    Wake();
    btRigidBody& body = *m_body;
    const btVector3 f = Detail::ToBullet(force);
    // For a mass of 2 and an argument of 10 along x, Force accelerates by 5 and Acceleration by 10
    // over the next step, while Impulse adds 5 to the velocity at once and VelocityChange adds 10.
    switch (mode)
    {
    case ForceMode::Force:
        body.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        body.applyCentralForce(f * body.getMass());
        break;
    case ForceMode::Impulse:
        body.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        body.setLinearVelocity(body.getLinearVelocity() + f);
        break;
    }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode)
{
    Checks::Finite(torque, "Rigidbody.AddTorque torque");
    if (m_isKinematic || !LiveWorld())
        return;
    Wake();
    btRigidBody& body = *m_body;
    const btVector3 t = Detail::ToBullet(torque);
    switch (mode)
    {
    case ForceMode::Force:
        body.applyTorque(t);
        break;
    case ForceMode::Acceleration:
    {
        // The torque that gives this angular acceleration: the world inertia tensor times it.
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        // Turned into the body's frame, scaled by the inertia about each axis, and turned back.
        // Unrotated, with inertia (1, 3, 1), an angular acceleration of (0, 2, 0) needs a torque
        // of (0, 6, 0).
        body.applyTorque(basis * ((basis.transpose() * t) * body.getLocalInertia()));
        break;
    }
    case ForceMode::Impulse:
        body.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        body.setAngularVelocity(body.getAngularVelocity() + t);
        break;
    }
}

void Rigidbody::MovePosition(Vec3 position)
{
    Checks::Finite(position, "Rigidbody.MovePosition position");
    // With no world to carry out the request, the transform moves at once.
    if (m_slot < 0)
    {
        Transform().SetPosition(position);
        return;
    }
    // The body is listed once for both kinds of move, so the flags must be tested before either is
    // set. A second call before the step replaces the target.
    if (!m_hasMovePosition && !m_hasMoveRotation)
        Physics::Instance().Internal_MoveRequested(*this);
    m_movePosition = position;
    m_hasMovePosition = true;
}

void Rigidbody::MoveRotation(Quat rotation)
{
    Checks::Finite(rotation, "Rigidbody.MoveRotation rotation");
    if (m_slot < 0)
    {
        Transform().SetRotation(rotation);
        return;
    }
    if (!m_hasMovePosition && !m_hasMoveRotation)
        Physics::Instance().Internal_MoveRequested(*this);
    m_moveRotation = rotation;
    m_hasMoveRotation = true;
}

bool Rigidbody::IsSleeping() const
{
    // Counts both kinds of sleep: a body rested on its own and one in an island Bullet put to
    // sleep.
    return LiveWorld() && (m_resting || m_body->getActivationState() == ISLAND_SLEEPING);
}

void Rigidbody::Sleep()
{
    if (LiveWorld())
        Rest();
}

void Rigidbody::WakeUp()
{
    if (LiveWorld())
        Wake();
}

void Rigidbody::Rest()
{
    m_body->setLinearVelocity(btVector3(0, 0, 0));
    m_body->setAngularVelocity(btVector3(0, 0, 0));
    if (!m_isKinematic && !m_resting)
    {
        // Massless, Bullet takes it for a static object: it joins no island and the solver cannot move it.
        m_resting = true;
        m_body->setMassProps(0.0f, btVector3(0, 0, 0));
        // setMassProps leaves the world inertia tensor as it was, so it is worked out again here
        // and in Wake.
        m_body->updateInertiaTensor();
    }
    // The plain setter gives way to some activation states; the forced one does not.
    m_body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::Wake()
{
    if (m_resting)
    {
        m_resting = false;
        // m_bodyMass and m_localInertia keep what Rest took away, so they must hold the real
        // values before a body rests.
        m_body->setMassProps(m_bodyMass, Detail::ToBullet(m_localInertia));
        m_body->updateInertiaTensor();
    }
    // The argument makes this work for kinematic bodies, which Bullet otherwise refuses to
    // activate. It also zeroes the quiet time, so a woken body needs the full SLEEP_DELAY before
    // it rests again.
    m_body->activate(true);
}

void Rigidbody::OnEnable()
{
    Physics::Instance().Internal_Add(*this);
}

void Rigidbody::OnDisable()
{
    // The world may already be gone at shutdown; then there is nothing to leave.
    if (Physics* physics = Physics::Current())
        physics->Internal_Remove(*this);
}
} // namespace Engine
