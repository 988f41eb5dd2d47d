#pragma once
#include "engine/physics/Collider.h"

#include <cstdint>

namespace Engine
{
// A capsule along a local axis: Height is the whole length, caps included. The height scales with
// the scale along that axis, the radius with the larger of the other two.
class CapsuleCollider : public Collider
{
    ENGINE_TYPE(Engine::CapsuleCollider, Engine::Collider)

public:
    enum Axis : int32_t
    {
        X_AXIS = 0,
        Y_AXIS = 1,
        Z_AXIS = 2,
    };

    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    float Height() const { return m_height; }
    void SetHeight(float height);
    // 0, 1, 2 for the local X, Y, Z axis. The setter refuses other values; one read from a file is
    // taken as Y.
    int32_t Direction() const { return m_direction; }
    void SetDirection(int32_t direction);
    Vec3 Center() const { return m_center; }
    void SetCenter(Vec3 center);

    Engine::Bounds Bounds() const override;
    std::unique_ptr<btCollisionShape> Internal_BuildShape(Vec3 scale) const override;
    Vec3 Internal_ShapeOffset(Vec3 scale) const override { return scale * m_center; }
    float Internal_Volume(Vec3 scale) const override;

private:
    struct Scaled
    {
        float radius;
        float height; // whole length, at least twice the radius
        int axis;
    };
    Scaled ScaledSize(Vec3 scale) const;

    Vec3 m_center{0.0f};          // designer-set
    float m_radius = 0.5f;        // designer-set
    float m_height = 2.0f;        // designer-set
    int32_t m_direction = Y_AXIS; // designer-set
    ENGINE_FIELDS(m_center, m_radius, m_height, m_direction)
};
} // namespace Engine
