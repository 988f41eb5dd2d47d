#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionShape;
class btRigidBody;

namespace Engine
{
class Collider;
class Physics;

// How AddForce and AddTorque treat their argument: a force over the next step (scaled by the mass or
// not), or an instant change of momentum or of velocity.
enum class ForceMode
{
    Force,          // mass * distance / time^2, applied over the next step
    Acceleration,   // distance / time^2, whatever the mass
    Impulse,        // mass * distance / time, at once
    VelocityChange, // distance / time, at once, whatever the mass
};

// A body the physics world moves. A dynamic body falls, collides and writes its pose to the transform
// after every step; a kinematic body follows its transform (or MovePosition/MoveRotation) and pushes
// dynamic ones. Its shape is made of the enabled solid colliders on its object and on children that
// have no body of their own; the centre of mass is the volume-weighted centre of those parts.
// Resting bodies fall asleep and cost next to nothing until something wakes them; a kinematic body
// sleeps after a step in which it did not move. Setters and operations refuse NaN, infinities, a mass
// of 0 or less and negative drags (ArgumentError).
class Rigidbody : public Behaviour
{
    ENGINE_TYPE(Engine::Rigidbody, Engine::Behaviour)

public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return m_mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return m_isKinematic; }
    // Switching to dynamic starts the body from rest at its transform's pose.
    void SetIsKinematic(bool isKinematic);
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool useGravity);
    // Linear drag: each step the velocity is divided by (1 + drag * step).
    float Drag() const { return m_drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float angularDrag);

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    // Radians per second about world axes.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 angularVelocity);
    // The pose of the object as the physics world has it (its transform's pose when not simulated).
    Vec3 Position() const;
    Quat Rotation() const;

    // No effect on kinematic or disabled bodies. Wakes the body.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // Moves the body at the next step, the transform following after it: a kinematic body sweeps there
    // (pushing what is in the way), a dynamic one is placed there.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    bool IsSleeping() const;
    // Stops the body and puts it to sleep until something hits, pushes or moves it.
    void Sleep();
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    // The world, with pending changes applied; none when this body is not simulated.
    Physics* LiveWorld() const;
    // Resting: a dynamic body quiet for long enough is held still, as a static object to Bullet, until
    // something disturbs it. Bullet alone sleeps only whole islands of touching bodies, which in a large
    // pile are never all quiet at once.
    void Rest();
    void Wake();

    float m_mass = 1.0f;         // designer-set
    float m_drag = 0.0f;         // designer-set
    float m_angularDrag = 0.05f; // designer-set
    bool m_useGravity = true;    // designer-set
    bool m_isKinematic = false;  // designer-set

    // Kept by the physics world.
    std::unique_ptr<btRigidBody> m_body;
    std::unique_ptr<btCollisionShape> m_compound; // several or child parts; an empty shape for none
    std::vector<Collider*> m_colliders;           // the shape's parts, in compound child order
    Vec3 m_centerOfMass{0.0f};                    // the body's origin in the object's unscaled frame
    Vec3 m_seenPosition{0.0f};                    // the transform pose last read or written
    Quat m_seenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_movePosition{0.0f};
    Quat m_moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_hasMovePosition = false;
    bool m_hasMoveRotation = false;
    bool m_moved = false;           // placed by a move this step: write the pose back
    bool m_awakeBeforeStep = false; // a body falling asleep in a step still moved in it
    bool m_resting = false;
    float m_speedBeforeStep = 0.0f; // how hard it may hit a resting body in this step
    float m_bodyMass = 1.0f;        // the mass and inertia Bullet has while not resting
    Vec3 m_localInertia{0.0f};
    int32_t m_slot = -1;        // index in the world's list; -1 when not registered
    int32_t m_dynamicSlot = -1; // index in the world's list of dynamic bodies; -1 when not in it
    uint32_t m_awakeUntil = 0;  // a kinematic body: the last step it stays awake for
    int32_t m_movingSlot = -1;  // index in the world's list of kinematic bodies kept awake; -1 when not
    bool m_ridden = false;      // a collider on its own (a trigger) has sat on this body's object
    bool m_dirty = false;
    bool m_inWorld = false;

    ENGINE_FIELDS(m_mass, m_drag, m_angularDrag, m_useGravity, m_isKinematic)
};
} // namespace Engine
