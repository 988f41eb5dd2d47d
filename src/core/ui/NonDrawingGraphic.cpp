/*
 * Empties the mesh helper, so the graphic contributes no vertices.
 */
#include "core/ui/NonDrawingGraphic.h"

#include "engine/ui/VertexHelper.h"

namespace PXCore::UI
{
void NonDrawingGraphic::OnPopulateMesh(Engine::VertexHelper& vh)
{
    vh.Clear();
}
} // namespace PXCore::UI
