/*
 * Describes a box by its size and centre in the object's space and derives the world bounds, the
 * Bullet shape and the volume from them. The setters store the new value before calling
 * ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Checks.h"
#include "engine/physics/BulletConversions.h"
#include "engine/scene/Transform.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <cmath>

namespace Engine
{
void BoxCollider::SetSize(Vec3 size)
{
    m_size = Checks::AtLeast(size, 0.0f, "BoxCollider.size");
    ShapeChanged();
}

void BoxCollider::SetCenter(Vec3 center)
{
    m_center = Checks::Finite(center, "BoxCollider.center");
    ShapeChanged();
}

Engine::Bounds BoxCollider::Bounds() const
{
    // The world box of the eight corners.
    const Mat4 toWorld = Transform().LocalToWorldMatrix();
    const Vec3 half = glm::abs(m_size) * 0.5f;
    // Starts inside out, so the first corner sets both min and max.
    Engine::Bounds bounds{Vec3(INFINITY), Vec3(-INFINITY)};
    for (int corner = 0; corner < 8; ++corner)
    {
        // Each bit of the corner number picks a side of one axis: corner 5 is +x, -y, +z.
        const Vec3 local = m_center + Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                           corner & 4 ? half.z : -half.z);
        const Vec3 world = Vec3(toWorld * Vec4(local, 1.0f));
        bounds.min = glm::min(bounds.min, world);
        bounds.max = glm::max(bounds.max, world);
    }
    return bounds;
}

std::unique_ptr<btCollisionShape> BoxCollider::Internal_BuildShape(Vec3 scale) const
{
    // btBoxShape keeps its rounding margin inside the given extents (and shrinks it for thin boxes).
    return std::make_unique<btBoxShape>(Detail::ToBullet(glm::abs(m_size * scale) * 0.5f));
}

// Taking absolute values keeps mirrored scales positive: size (2, 4, 6) at scale (1, -1, 0.5)
// gives 2 * 4 * 3 = 24.
float BoxCollider::Internal_Volume(Vec3 scale) const
{
    const Vec3 size = glm::abs(m_size * scale);
    return size.x * size.y * size.z;
}
} // namespace Engine
