/*
 * Samples a spline at even steps of t and writes the points into a line renderer. Start obtains
 * that renderer and keeps it in m_lr; Fill does the sampling, both for Start and for the refills
 * in FixedUpdate. Without a spline Start stops before m_lr is set, so later physics steps draw
 * nothing.
 */
#include "gameplay/kit/SplineDrawer.h"

#include "core/debugging/Debugger.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "gameplay/kit/Spline.h"

#include <cmath>

namespace PXGameplay
{
void SplineDrawer::Start()
{
    if (!m_spline)
    {
        Debugger::Log("Spline is null (on \"" + GameObject().Name() + "\")", Debugger::ERROR);
        return;
    }
    bool copied = false;
    if (m_lineRenderPrefab)
    {
        Engine::GameObject& copy = Engine::Instantiate(*m_lineRenderPrefab, &Transform(), false);
        copied = true;
        m_lr = copy.GetComponent<Engine::LineRenderer>();
        if (m_lr)
            Fill();
    }
    // m_lineMat and m_lineCurve apply only to the line made here; a copied template keeps its own
    // look.
    if (!copied)
    {
        Engine::GameObject& line = Engine::GameObject::Create("LineRender", &Transform());
        Engine::LineRenderer& renderer = line.AddComponent<Engine::LineRenderer>();
        m_lr = &renderer;
        Fill();
        if (m_lineMat)
            renderer.SetSharedMaterial(m_lineMat);
        renderer.SetWidthCurve(m_lineCurve);
    }
}

void SplineDrawer::FixedUpdate()
{
    if (m_updateInRealtime && m_lr && m_spline)
        Fill();
}

void SplineDrawer::Fill()
{
    Engine::LineRenderer* line = m_lr.Get();
    const Spline* spline = m_spline.Get();
    if (!line || !spline)
        return;
    // The accuracy counts segments: 100 gives 101 points 0.01 apart, t running from 0 to about 1.
    // A fractional value stops short of the end: 2.5 gives t = 0, 0.4 and 0.8. A negative one
    // empties the line.
    const int32_t samples = m_accuracy >= 0.0f ? static_cast<int32_t>(std::floor(m_accuracy)) + 1 : 0;
    // Written in place: refilling every physics step allocates nothing once the count is set.
    line->SetPositionCount(samples);
    const float step = m_accuracy > 0.0f ? 1.0f / m_accuracy : 0.0f;
    float t = 0.0f;
    for (int32_t k = 0; k < samples; ++k, t += step)
        line->SetPosition(k, spline->GetPoint(t));
}
} // namespace PXGameplay
