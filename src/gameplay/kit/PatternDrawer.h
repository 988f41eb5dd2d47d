#pragma once
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class GameObject;
class Material;
} // namespace Engine

namespace PXGameplay
{
// Draws the straight path of every position movement on its object as a two-point line.
class PatternDrawer : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::PatternDrawer, Engine::Behaviour)

public:
    void SetLineMaterial(Engine::Ref<Engine::Material> material) { m_lineMat = material; }

protected:
    void Start() override;

private:
    Engine::Ref<Engine::GameObject> m_lineRenderPrefab; // designer-set
    Engine::Ref<Engine::Material> m_lineMat;            // designer-set
    Engine::AnimationCurve m_lineCurve;                 // designer-set
    ENGINE_FIELDS(m_lineRenderPrefab, m_lineMat, m_lineCurve)
};
} // namespace PXGameplay
