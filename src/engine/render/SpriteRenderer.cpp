/*
 * Adds nothing to the draw list, so a sprite renderer stays invisible.
 */
#include "engine/render/SpriteRenderer.h"

namespace Engine
{
void SpriteRenderer::Internal_Collect(DrawList& list, const Camera& camera) {}
} // namespace Engine
