#pragma once
#include "engine/physics/Collider.h"

#include <vector>

namespace Engine
{
// The convex hull of a set of local points (a mesh's vertex positions), scaled per axis with the
// transform. Fewer than four points make no shape: the collider then touches nothing and says so once.
class MeshCollider : public Collider
{
    ENGINE_TYPE(Engine::MeshCollider, Engine::Collider)

public:
    const std::vector<Vec3>& Points() const { return m_points; }
    void SetPoints(std::vector<Vec3> points);

    Engine::Bounds Bounds() const override;
    std::unique_ptr<btCollisionShape> Internal_BuildShape(Vec3 scale) const override;
    Vec3 Internal_ShapeOffset(Vec3 scale) const override;
    float Internal_Volume(Vec3 scale) const override;

private:
    // The centre of the points' box, where the built hull has its origin.
    Vec3 LocalCenter() const;

    std::vector<Vec3> m_points; // designer-set
    mutable bool m_warned = false;
    ENGINE_FIELDS(m_points)
};
} // namespace Engine
