/*
 * Turns the box's size and its transform into a fresh world-space rectangle on every call, so a
 * new size needs no rebuild signal.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/Checks.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Engine
{
void BoxCollider2D::SetSize(Vec2 size)
{
    m_size = Checks::AtLeast(size, 0.0f, "BoxCollider2D.size");
}

Collider2D::WorldShape BoxCollider2D::Internal_WorldShape() const
{
    const Vec3 scale = Transform().LossyScale();
    WorldShape shape;
    shape.circle = false;
    shape.center = WorldCenter();
    shape.halfSize = Vec2(std::abs(m_size.x * scale.x), std::abs(m_size.y * scale.y)) * 0.5f;
    shape.axisX = WorldAxisX();
    shape.axisY = Vec2(-shape.axisX.y, shape.axisX.x);
    // Each half side adds its shadow on world x and y. Half sizes (1, 0.5) turned 90 degrees reach
    // (0.5, 1).
    const Vec2 reach{shape.halfSize.x * std::abs(shape.axisX.x) + shape.halfSize.y * std::abs(shape.axisY.x),
                     shape.halfSize.x * std::abs(shape.axisX.y) + shape.halfSize.y * std::abs(shape.axisY.y)};
    shape.min = shape.center - reach;
    shape.max = shape.center + reach;
    return shape;
}
} // namespace Engine
