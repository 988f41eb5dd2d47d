/*
 * Builds a convex hull from local points and reports its bounds, offset and approximate volume.
 * The hull is centred on the middle of the points' box, and Internal_ShapeOffset returns that same
 * middle scaled, so shape and offset together put each point back at its scaled place. Both must
 * keep using LocalCenter.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Checks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConversions.h"
#include "engine/scene/Transform.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
// Bullet rounds a hull by its margin, outside the points; a small one keeps pieces from floating
// visibly apart while leaving the contact tests some slack.
constexpr float HULL_MARGIN = 0.01f;
} // namespace

void MeshCollider::SetPoints(std::vector<Vec3> points)
{
    // Checked before the move, so refused points leave the old ones in place. New points also
    // re-arm the warning about having too few.
    Checks::Finite(points, "MeshCollider.points");
    m_points = std::move(points);
    m_warned = false;
    ShapeChanged();
}

Vec3 MeshCollider::LocalCenter() const
{
    // front() on an empty vector is undefined, hence the early return.
    if (m_points.empty())
        return Vec3{0.0f};
    Vec3 low = m_points.front();
    Vec3 high = m_points.front();
    for (const Vec3& p : m_points)
    {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return (low + high) * 0.5f;
}

Vec3 MeshCollider::Internal_ShapeOffset(Vec3 scale) const
{
    return scale * LocalCenter();
}

Engine::Bounds MeshCollider::Bounds() const
{
    const Engine::Transform& transform = Transform();
    if (m_points.empty())
    {
        const Vec3 at = transform.Position();
        return {at, at};
    }
    const Mat4 toWorld = transform.LocalToWorldMatrix();
    // Starts inside out so that the first point sets both corners; the empty case has already
    // returned.
    Engine::Bounds bounds{Vec3(INFINITY), Vec3(-INFINITY)};
    for (const Vec3& p : m_points)
    {
        const Vec3 world = Vec3(toWorld * Vec4(p, 1.0f));
        bounds.min = glm::min(bounds.min, world);
        bounds.max = glm::max(bounds.max, world);
    }
    return bounds;
}

std::unique_ptr<btCollisionShape> MeshCollider::Internal_BuildShape(Vec3 scale) const
{
    // An empty shape is returned instead of null, so callers can use the result as they would any
    // other shape.
    if (m_points.size() < 4)
    {
        if (!m_warned)
            Log::Warning("MeshCollider on \"" + GameObject().Name() + "\" has " +
                         std::to_string(m_points.size()) + " points (a hull needs 4); it touches nothing");
        m_warned = true;
        return std::make_unique<btEmptyShape>();
    }
    const Vec3 center = LocalCenter();
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false skips recomputing the bounds for each point; recalcLocalAabb does it once
    // afterwards, before getAabb reads them.
    for (const Vec3& p : m_points)
        hull->addPoint(Detail::ToBullet((p - center) * scale), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    btVector3 low, high;
    hull->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 extent = high - low;
    const float smallest = std::min({extent.x(), extent.y(), extent.z()});
    // A tenth of the thinnest side, capped at HULL_MARGIN, so thin pieces are not rounded out of
    // proportion: a side of 0.05 gives 0.005, and 0.1 or more gives 0.01.
    hull->setMargin(std::min(HULL_MARGIN, std::max(0.0f, 0.1f * smallest)));
    // Faces and edges let Bullet clip whole contact faces: a piece lands on a face and stays there
    // instead of rocking on one contact point at a time.
    hull->initializePolyhedralFeatures();
    return hull;
}

float MeshCollider::Internal_Volume(Vec3 scale) const
{
    if (m_points.empty())
        return 0.0f;
    // Measures the box around the scaled points, not the hull itself. Scaling before min and max
    // keeps the sides positive under mirroring: a 1 x 2 x 3 box at scale (2, 1, -1) gives 2 * 2 *
    // 3 = 12. Flat point sets give 0.
    Vec3 low = m_points.front() * scale;
    Vec3 high = low;
    for (const Vec3& p : m_points)
    {
        low = glm::min(low, p * scale);
        high = glm::max(high, p * scale);
    }
    const Vec3 size = high - low;
    return size.x * size.y * size.z;
}
} // namespace Engine
