/*
 * Stores capsule settings and derives the Bullet shape, world bounds and volume from them. All
 * three go through ScaledSize, so they agree on radius, length and axis for a given scale. The
 * setters check the value first and then call ShapeChanged, which flags the built shape as
 * outdated.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Checks.h"
#include "engine/scene/Transform.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine
{
void CapsuleCollider::SetRadius(float radius)
{
    m_radius = Checks::AtLeast(radius, 0.0f, "CapsuleCollider.radius");
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    m_height = Checks::AtLeast(height, 0.0f, "CapsuleCollider.height");
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int32_t direction)
{
    m_direction = Checks::InRange(direction, X_AXIS, Z_AXIS, "CapsuleCollider.direction");
    ShapeChanged();
}

void CapsuleCollider::SetCenter(Vec3 center)
{
    m_center = Checks::Finite(center, "CapsuleCollider.center");
    ShapeChanged();
}

CapsuleCollider::Scaled CapsuleCollider::ScaledSize(Vec3 scale) const
{
    // A direction outside 0 to 2 falls back to Y here, which also keeps the index into the scale
    // valid.
    const int axis = m_direction >= X_AXIS && m_direction <= Z_AXIS ? static_cast<int>(m_direction) : Y_AXIS;
    const Vec3 s = glm::abs(scale);
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float radius = std::abs(m_radius) * across;
    // The length never drops below two radii, so the straight part cannot turn negative. Radius
    // 0.5 and height 2 along Y at scale (3, 1, 2) give radius 1.5 and length 3, a sphere.
    return {radius, std::max(std::abs(m_height) * s[axis], 2.0f * radius), axis};
}

Engine::Bounds CapsuleCollider::Bounds() const
{
    const Engine::Transform& transform = Transform();
    const Scaled size = ScaledSize(transform.LossyScale());
    Vec3 direction{0.0f};
    direction[size.axis] = 1.0f;
    const Vec3 center = transform.TransformPoint(m_center);
    // Runs from the centre to the middle of one cap. Boxing both cap centres and growing by the
    // radius encloses the capsule at any rotation.
    const Vec3 halfSegment = transform.Rotation() * direction * (size.height * 0.5f - size.radius);
    const Vec3 a = center - halfSegment;
    const Vec3 b = center + halfSegment;
    return {glm::min(a, b) - Vec3(size.radius), glm::max(a, b) + Vec3(size.radius)};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::Internal_BuildShape(Vec3 scale) const
{
    const Scaled size = ScaledSize(scale);
    const float cylinder = size.height - 2.0f * size.radius; // Bullet's height leaves out the caps
    if (size.axis == X_AXIS)
        return std::make_unique<btCapsuleShapeX>(size.radius, cylinder);
    if (size.axis == Z_AXIS)
        return std::make_unique<btCapsuleShapeZ>(size.radius, cylinder);
    return std::make_unique<btCapsuleShape>(size.radius, cylinder);
}

float CapsuleCollider::Internal_Volume(Vec3 scale) const
{
    const Scaled size = ScaledSize(scale);
    const float r = size.radius;
    const float pi = std::numbers::pi_v<float>;
    // Cylinder plus the two caps as one sphere: radius 0.5 and length 2 give about 0.785 + 0.524 =
    // 1.309.
    return pi * r * r * (size.height - 2.0f * r) + 4.0f / 3.0f * pi * r * r * r;
}
} // namespace Engine
