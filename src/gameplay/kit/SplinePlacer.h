#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "gameplay/kit/DirectionVector.h"

#include <cstdint>

namespace Engine
{
class GameObject;
}

namespace PXGameplay
{
class Spline;

// Places copies of an object at even steps of t along a spline, optionally turned along it.
class SplinePlacer : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::SplinePlacer, Engine::Behaviour)

public:
    void SetSpline(Engine::Ref<Spline> spline) { m_spline = spline; }
    void SetDensity(int32_t density) { m_density = density; }
    void SetObjectToSpawn(Engine::Ref<Engine::GameObject> object) { m_objectToSpawn = object; }
    void SetFaceDirection(bool face, DirectionVector up)
    {
        m_faceDirection = face;
        m_rotationDirection = up;
    }

protected:
    void Start() override;

private:
    Engine::Ref<Spline> m_spline;                              // designer-set
    int32_t m_density = 3;                                     // designer-set
    Engine::Ref<Engine::GameObject> m_objectToSpawn;           // designer-set
    bool m_faceDirection = false;                              // designer-set
    DirectionVector m_rotationDirection = DirectionVector::UP; // designer-set
    ENGINE_FIELDS(m_spline, m_density, m_objectToSpawn, m_faceDirection, m_rotationDirection)
};
} // namespace PXGameplay
