/*
 * Turns a local centre and radius into world bounds, a Bullet sphere and a volume, all from the
 * same scaled radius so that they agree. The setters check a value before storing it, then report
 * it through ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Checks.h"
#include "engine/scene/Transform.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine
{
namespace
{
float LargestAxis(Vec3 scale)
{
    // Signs are dropped so that a mirrored axis counts by its length: scale (1, -3, 2) gives 3,
    // turning radius 0.5 into 1.5.
    return std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}
} // namespace

void SphereCollider::SetRadius(float radius)
{
    m_radius = Checks::AtLeast(radius, 0.0f, "SphereCollider.radius");
    ShapeChanged();
}

void SphereCollider::SetCenter(Vec3 center)
{
    m_center = Checks::Finite(center, "SphereCollider.center");
    ShapeChanged();
}

Engine::Bounds SphereCollider::Bounds() const
{
    const Engine::Transform& transform = Transform();
    const Vec3 center = transform.TransformPoint(m_center);
    const float radius = std::abs(m_radius) * LargestAxis(transform.LossyScale());
    return {center - Vec3(radius), center + Vec3(radius)};
}

std::unique_ptr<btCollisionShape> SphereCollider::Internal_BuildShape(Vec3 scale) const
{
    return std::make_unique<btSphereShape>(std::abs(m_radius) * LargestAxis(scale));
}

float SphereCollider::Internal_Volume(Vec3 scale) const
{
    const float r = std::abs(m_radius) * LargestAxis(scale);
    return 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
}
} // namespace Engine
