/*
 * Computes the circle's world centre, radius and bounding box from the current transform on each
 * call. The box axes keep their defaults, since the overlap tests don't read them for circles.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/Checks.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
void CircleCollider2D::SetRadius(float radius)
{
    m_radius = Checks::AtLeast(radius, 0.0f, "CircleCollider2D.radius");
}

Collider2D::WorldShape CircleCollider2D::Internal_WorldShape() const
{
    const Vec3 scale = Transform().LossyScale();
    WorldShape shape;
    shape.circle = true;
    shape.center = WorldCenter();
    // Absolute values keep mirrored scales positive: radius 0.5 at scale (2, -3) gives 1.5.
    shape.radius = std::abs(m_radius) * std::max(std::abs(scale.x), std::abs(scale.y));
    shape.min = shape.center - Vec2(shape.radius);
    shape.max = shape.center + Vec2(shape.radius);
    return shape;
}
} // namespace Engine
