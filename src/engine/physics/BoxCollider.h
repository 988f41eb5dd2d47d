#pragma once
#include "engine/physics/Collider.h"

namespace Engine
{
// A box of a local size around a local centre, scaled per axis with the transform.
class BoxCollider : public Collider
{
    ENGINE_TYPE(Engine::BoxCollider, Engine::Collider)

public:
    Vec3 Size() const { return m_size; }
    void SetSize(Vec3 size);
    Vec3 Center() const { return m_center; }
    void SetCenter(Vec3 center);

    Engine::Bounds Bounds() const override;
    std::unique_ptr<btCollisionShape> Internal_BuildShape(Vec3 scale) const override;
    Vec3 Internal_ShapeOffset(Vec3 scale) const override { return scale * m_center; }
    float Internal_Volume(Vec3 scale) const override;

private:
    Vec3 m_center{0.0f}; // designer-set
    Vec3 m_size{1.0f};   // designer-set
    ENGINE_FIELDS(m_center, m_size)
};
} // namespace Engine
