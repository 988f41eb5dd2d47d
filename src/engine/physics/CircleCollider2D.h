#pragma once
#include "engine/physics/Collider2D.h"

namespace Engine
{
// A circle in the z = 0 plane; the radius scales with the larger of the transform's x and y scale.
class CircleCollider2D : public Collider2D
{
    ENGINE_TYPE(Engine::CircleCollider2D, Engine::Collider2D)

public:
    float Radius() const { return m_radius; }
    void SetRadius(float radius);

    WorldShape Internal_WorldShape() const override;

private:
    float m_radius = 0.5f; // designer-set
    ENGINE_FIELDS(m_radius)
};
} // namespace Engine
