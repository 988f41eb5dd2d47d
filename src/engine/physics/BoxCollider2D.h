#pragma once
#include "engine/physics/Collider2D.h"

namespace Engine
{
// A rectangle in the z = 0 plane, scaled with the transform's x and y and turned with it about z.
class BoxCollider2D : public Collider2D
{
    ENGINE_TYPE(Engine::BoxCollider2D, Engine::Collider2D)

public:
    Vec2 Size() const { return m_size; }
    void SetSize(Vec2 size);

    WorldShape Internal_WorldShape() const override;

private:
    Vec2 m_size{1.0f}; // designer-set
    ENGINE_FIELDS(m_size)
};
} // namespace Engine
