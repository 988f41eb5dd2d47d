#pragma once
#include <cstddef>
#include <memory>

class btCollisionShape;

namespace Engine::Detail
{
// Colliders of the same shape and size share one Bullet shape and what is built on it (a box's faces
// cost tens of microseconds, and a stump's wedges are a handful of boxes). A shape leaves the cache
// when its last collider lets go of it. Boxes, spheres and capsules are shared; other shapes (hulls)
// stay their collider's own.
class ShapeCache
{
public:
    // The shared shape equal to `built`, or `built` itself when none is cached yet.
    static std::shared_ptr<btCollisionShape> Share(std::unique_ptr<btCollisionShape> built);
    // The same box with its faces built (what resting hull pieces land on); other shapes as they are.
    static std::shared_ptr<btCollisionShape> WithFaces(const std::shared_ptr<btCollisionShape>& shape);
    // How many shapes are shared now (for tests).
    static size_t Size();
};
} // namespace Engine::Detail
