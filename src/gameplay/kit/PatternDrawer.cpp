/*
 * Gives each position movement on the object its own line, once, at Start. The line comes from the
 * prefab or is built from scratch, and is parented to this object either way. The end points are
 * read here only, so a movement changed later keeps its old line.
 */
#include "gameplay/kit/PatternDrawer.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "gameplay/kit/PatternMovement.h"

namespace PXGameplay
{
void PatternDrawer::Start()
{
    for (const PatternMovement* movement : GameObject().GetComponents<PatternMovement>())
    {
        if (movement->PatternType() != PatternMovement::TYPE::POSITION)
            continue;
        Engine::LineRenderer* line = nullptr;
        // A prefab without a LineRenderer counts as no prefab. The material and width curve below
        // dress only the built line; a prefab keeps its own look.
        if (m_lineRenderPrefab && m_lineRenderPrefab->GetComponent<Engine::LineRenderer>())
            line = Engine::Instantiate(*m_lineRenderPrefab, &Transform(), false)
                       .GetComponent<Engine::LineRenderer>();
        else
        {
            line =
                &Engine::GameObject::Create("LineRender", &Transform()).AddComponent<Engine::LineRenderer>();
            if (m_lineMat)
                line->SetSharedMaterial(m_lineMat);
            line->SetWidthCurve(m_lineCurve);
        }
        line->SetPositions({movement->GetStart(), movement->GetEnd()});
    }
}
} // namespace PXGameplay
