/*
 * Picks random points in a sphere collider or a box, reading the collider's transform at the
 * moment of the call.
 */
#include "gameplay/motion/ColliderExtension.h"

#include "engine/math/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

Engine::Vec3 ColliderExtension::RandomPointInSphere(const Engine::SphereCollider& col)
{
    const Engine::Transform& transform = col.Transform();
    // Only the X scale counts: radius 0.5 at local scale 2 reaches 1 unit out, whatever Y and Z
    // are.
    return transform.Position() +
           Engine::Random::InsideUnitSphere() * (col.Radius() * transform.LocalScale().x);
}

Engine::Vec3 ColliderExtension::RandomPointInBounds(const Engine::Bounds& bounds)
{
    const float x = Engine::Random::Range(bounds.min.x, bounds.max.x);
    const float y = Engine::Random::Range(bounds.min.y, bounds.max.y);
    const float z = Engine::Random::Range(bounds.min.z, bounds.max.z);
    return {x, y, z};
}
