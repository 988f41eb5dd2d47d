#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"
#include "engine/render/Renderer.h" // Engine::Bounds

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace Engine
{
class Physics;
class Rigidbody;

// Base of the 3D colliders. Enabled on an active object, a solid collider becomes part of the nearest
// enabled Rigidbody on its object or a parent; a trigger, or a collider without a body, stands on its
// own and follows its transform (a move is seen at the next physics step). Trigger overlaps call
// OnTriggerEnter/OnTriggerExit on the behaviours of both objects; disabling or destroying a collider
// that overlaps a trigger reports the exit at once. Sizes and centres refuse NaN, infinities and
// negative sizes (ArgumentError).
class Collider : public Behaviour
{
    ENGINE_TYPE(Engine::Collider, Engine::Behaviour)

public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // World-space box around the collider at its transform's current pose.
    virtual Engine::Bounds Bounds() const = 0;
    // The enabled body this collider moves with (on its object or a parent); none when it has none.
    Rigidbody* AttachedRigidbody() const;

    // For the physics world. The Bullet shape at this lossy scale, built around its own origin, which
    // sits at Internal_ShapeOffset(scale) in the object's frame (rotated with the object, not scaled).
    virtual std::unique_ptr<btCollisionShape> Internal_BuildShape(Vec3 scale) const = 0;
    virtual Vec3 Internal_ShapeOffset(Vec3 scale) const = 0;
    // Roughly the shape's volume at this scale: the weight of its part in a body's centre of mass.
    virtual float Internal_Volume(Vec3 scale) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Sizes and centres call this: the shape is rebuilt before the next step.
    void ShapeChanged();

private:
    friend class Physics;

    bool m_isTrigger = false; // designer-set

    // Kept by the physics world.
    std::shared_ptr<btCollisionShape> m_shape;   // built for m_shapeScale, shared with equal colliders
    std::unique_ptr<btCollisionObject> m_object; // while the collider stands on its own
    Rigidbody* m_body = nullptr;                 // the body whose shape holds m_shape
    Rigidbody* m_owner = nullptr;                // the nearest enabled body up the hierarchy
    Vec3 m_shapeScale{0.0f};
    Vec3 m_seenPosition{0.0f}; // the transform pose last given to m_object
    Quat m_seenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int32_t m_slot = -1; // index in the world's list; -1 when not registered
    bool m_dirty = false;
    bool m_shapeDirty = true;
    bool m_inWorld = false;

    ENGINE_FIELDS(m_isTrigger)
};
} // namespace Engine
