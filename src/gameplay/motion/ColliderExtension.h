#pragma once
#include "engine/math/Types.h"

namespace Engine
{
class SphereCollider;
struct Bounds;
} // namespace Engine

// Random points inside colliders and boxes, from the engine's random stream.
class ColliderExtension
{
public:
    // The collider object's position plus a uniform point of the unit ball times (radius times the
    // object's local X scale). The sphere's centre offset is not applied.
    static Engine::Vec3 RandomPointInSphere(const Engine::SphereCollider& col);
    // Each coordinate uniform between the box's minimum and maximum (drawn x, y, z).
    static Engine::Vec3 RandomPointInBounds(const Engine::Bounds& bounds);
};
