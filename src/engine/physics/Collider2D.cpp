/*
 * Registers 2D colliders with the physics world and supplies the geometry for their overlap tests.
 * Derived classes build a WorldShape from WorldCenter and WorldAxisX; Overlaps then compares two
 * such shapes, first by bounding box and then with the exact test for their kinds. The tests use
 * only the shapes passed in, not the colliders.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Checks.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
float Dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}

bool CircleOverlapsBox(const Collider2D::WorldShape& circle, const Collider2D::WorldShape& box)
{
    // The circle's centre in the box's frame, to the box's nearest point.
    const Vec2 d = circle.center - box.center;
    const Vec2 local{Dot(d, box.axisX), Dot(d, box.axisY)};
    // Clamping needs non-negative half sizes. A centre inside the box is its own nearest point, so
    // the gap is zero and any positive radius overlaps.
    const Vec2 nearest{std::clamp(local.x, -box.halfSize.x, box.halfSize.x),
                       std::clamp(local.y, -box.halfSize.y, box.halfSize.y)};
    const Vec2 gap = local - nearest;
    return Dot(gap, gap) < circle.radius * circle.radius;
}

// Separating axes: the boxes are apart when their shadows on one of the four edge normals are.
bool BoxesOverlap(const Collider2D::WorldShape& a, const Collider2D::WorldShape& b)
{
    const Vec2 d = b.center - a.center;
    const Vec2 axes[4] = {a.axisX, a.axisY, b.axisX, b.axisY};
    for (const Vec2& axis : axes)
    {
        // Half the length of each box's shadow on this axis. Two unit squares with parallel sides
        // and centres 1 apart along x give 0.5 + 0.5, equal to the distance, so they count as
        // apart.
        const float ra =
            a.halfSize.x * std::abs(Dot(a.axisX, axis)) + a.halfSize.y * std::abs(Dot(a.axisY, axis));
        const float rb =
            b.halfSize.x * std::abs(Dot(b.axisX, axis)) + b.halfSize.y * std::abs(Dot(b.axisY, axis));
        if (std::abs(Dot(d, axis)) >= ra + rb)
            return false;
    }
    return true;
}
} // namespace

Collider2D::~Collider2D()
{
    if (m_slot >= 0)
        if (Physics* physics = Physics::Current())
            physics->Internal_Remove(*this, false);
}

void Collider2D::OnEnable()
{
    Physics::Instance().Internal_Add(*this);
}

void Collider2D::OnDisable()
{
    if (Physics* physics = Physics::Current())
        physics->Internal_Remove(*this, true);
}

void Collider2D::SetOffset(Vec2 offset)
{
    m_offset = Checks::Finite(offset, "Collider2D.offset");
}

Vec2 Collider2D::WorldCenter() const
{
    const Vec3 p = Transform().TransformPoint(Vec3(m_offset, 0.0f));
    return {p.x, p.y};
}

Vec2 Collider2D::WorldAxisX() const
{
    // Tilting out of the plane shortens the projected axis, so it is normalised again. When x
    // points almost straight along z there is no direction left, and world x stands in to avoid
    // dividing by zero.
    const Vec3 x = Transform().Rotation() * Vec3(1.0f, 0.0f, 0.0f);
    const float length = std::sqrt(x.x * x.x + x.y * x.y);
    return length > 1e-6f ? Vec2(x.x / length, x.y / length) : Vec2(1.0f, 0.0f);
}

bool Collider2D::Overlaps(const WorldShape& a, const WorldShape& b)
{
    // A cheap rejection. Boxes that just touch pass on to the exact tests, whose strict
    // comparisons settle them.
    if (a.max.x < b.min.x || b.max.x < a.min.x || a.max.y < b.min.y || b.max.y < a.min.y)
        return false;
    if (a.circle && b.circle)
    {
        const Vec2 d = a.center - b.center;
        const float reach = a.radius + b.radius;
        return Dot(d, d) < reach * reach;
    }
    if (a.circle)
        return CircleOverlapsBox(a, b);
    if (b.circle)
        return CircleOverlapsBox(b, a);
    return BoxesOverlap(a, b);
}
} // namespace Engine
