#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"

#include <cstdint>

namespace Engine
{
class Physics;

// Base of the 2D colliders: shapes in the z = 0 plane (the transform's x and y; z is ignored) tested
// for overlap in every physics step. A pair with at least one trigger calls OnTriggerEnter2D and
// OnTriggerExit2D on the behaviours of both objects; disabling or destroying one reports the exit at once.
// Sizes and offsets refuse NaN, infinities and negative sizes (ArgumentError).
class Collider2D : public Behaviour
{
    ENGINE_TYPE(Engine::Collider2D, Engine::Behaviour)

public:
    ~Collider2D() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger) { m_isTrigger = isTrigger; }
    // From the transform's position, in the object's frame (rotated and scaled with it).
    Vec2 Offset() const { return m_offset; }
    void SetOffset(Vec2 offset);

    // The shape in world units: a circle, or a box with its axes.
    struct WorldShape
    {
        bool circle = true;
        Vec2 center{0.0f};
        float radius = 0.0f; // circle
        Vec2 halfSize{0.0f}; // box, along axisX and axisY
        Vec2 axisX{1.0f, 0.0f};
        Vec2 axisY{0.0f, 1.0f};
        Vec2 min{0.0f}; // the bounding box
        Vec2 max{0.0f};
    };
    virtual WorldShape Internal_WorldShape() const = 0;
    // Whether two shapes overlap (touching edges do not).
    static bool Overlaps(const WorldShape& a, const WorldShape& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The world position of the offset and the world x axis's direction in the plane.
    Vec2 WorldCenter() const;
    Vec2 WorldAxisX() const;

private:
    friend class Physics;

    bool m_isTrigger = false; // designer-set
    Vec2 m_offset{0.0f};      // designer-set
    int32_t m_slot = -1;      // index in the world's 2D list; -1 when not registered
    ENGINE_FIELDS(m_isTrigger, m_offset)
};
} // namespace Engine
