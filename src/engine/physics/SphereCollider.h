#pragma once
#include "engine/physics/Collider.h"

namespace Engine
{
// A ball around a local centre. The radius scales with the largest axis of the transform's scale.
class SphereCollider : public Collider
{
    ENGINE_TYPE(Engine::SphereCollider, Engine::Collider)

public:
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    Vec3 Center() const { return m_center; }
    void SetCenter(Vec3 center);

    Engine::Bounds Bounds() const override;
    std::unique_ptr<btCollisionShape> Internal_BuildShape(Vec3 scale) const override;
    Vec3 Internal_ShapeOffset(Vec3 scale) const override { return scale * m_center; }
    float Internal_Volume(Vec3 scale) const override;

private:
    Vec3 m_center{0.0f};   // designer-set
    float m_radius = 0.5f; // designer-set
    ENGINE_FIELDS(m_center, m_radius)
};
} // namespace Engine
