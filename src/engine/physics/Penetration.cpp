/*
 * Answers whether two colliders overlap by building temporary Bullet shapes at their current poses
 * and testing just that pair. The shapes and objects live for one call, while the query world
 * behind them is created on first use and kept.
 */
#include "engine/physics/Penetration.h"

#include "engine/physics/BulletConversions.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>

namespace Engine
{
namespace
{
// A collision world of its own, never stepped: only asked about pairs of objects made for the question,
// so the physics world's objects, filters and sleeping states play no part.
struct QueryWorld
{
    // Declaration order matters: the dispatcher points to the configuration, and the world to all
    // three members above it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

QueryWorld& Queries()
{
    static QueryWorld queries;
    return queries;
}

struct DeepestContact : btCollisionWorld::ContactResultCallback
{
    float depth = 0.0f;
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        // Bullet also reports points that are close but still apart, with a distance of zero or
        // more. Distances of -0.02, -0.05 and 0.01 leave a depth of 0.05.
        if (point.getDistance() < 0.0f)
        {
            touching = true;
            depth = std::max(depth, -point.getDistance());
        }
        return 0.0f;
    }
};

struct PosedShape
{
    // Declared before the object that keeps a raw pointer to it, so it is destroyed last.
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;

    explicit PosedShape(const Collider& collider)
    {
        const Transform& transform = collider.Transform();
        const Vec3 scale = transform.LossyScale();
        shape = collider.Internal_BuildShape(scale);
        const Quat rotation = transform.Rotation();
        // The offset already includes the scale, so it is only rotated before being added to the
        // position.
        const Vec3 origin = transform.Position() + rotation * collider.Internal_ShapeOffset(scale);
        object.setCollisionShape(shape.get());
        object.setWorldTransform(Detail::ToBullet(origin, rotation));
    }
};
} // namespace

bool ComputePenetration(const Collider& a, const Collider& b, float* depth)
{
    // Both shapes are built anew on each call, which for a hull of many points is the costly part.
    PosedShape first(a);
    PosedShape second(b);
    DeepestContact contact;
    Queries().world.contactPairTest(&first.object, &second.object, contact);
    if (depth)
        *depth = contact.depth;
    return contact.touching;
}
} // namespace Engine
