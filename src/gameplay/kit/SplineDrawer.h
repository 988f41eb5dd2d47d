#pragma once
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class GameObject;
class LineRenderer;
class Material;
} // namespace Engine

namespace PXGameplay
{
class Spline;

// Draws a spline as a line: from a copy of the line template when one is set, else from a line of
// its own; refilled every physics step while the spline may change.
class SplineDrawer : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::SplineDrawer, Engine::Behaviour)

public:
    void SetSpline(Engine::Ref<Spline> spline) { m_spline = spline; }
    void SetAccuracy(float accuracy) { m_accuracy = accuracy; }
    void SetUpdateInRealtime(bool value) { m_updateInRealtime = value; }
    void SetLineMaterial(Engine::Ref<Engine::Material> material) { m_lineMat = material; }
    void SetLineCurve(Engine::AnimationCurve curve) { m_lineCurve = std::move(curve); }
    Engine::Ref<Engine::LineRenderer> Line() const { return m_lr; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void Fill();

    bool m_updateInRealtime = false;                    // designer-set
    Engine::Ref<Spline> m_spline;                       // designer-set
    Engine::Ref<Engine::GameObject> m_lineRenderPrefab; // designer-set
    Engine::Ref<Engine::Material> m_lineMat;            // designer-set
    Engine::AnimationCurve m_lineCurve;                 // designer-set
    float m_accuracy = 100.0f;                          // designer-set
    Engine::Ref<Engine::LineRenderer> m_lr;
    ENGINE_FIELDS(m_updateInRealtime, m_spline, m_lineRenderPrefab, m_lineMat, m_lineCurve, m_accuracy)
};
} // namespace PXGameplay
