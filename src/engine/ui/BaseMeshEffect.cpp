/*
 * Marks the vertices of the graphic on the same object dirty, if there is one.
 */
#include "engine/ui/BaseMeshEffect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Engine
{
void BaseMeshEffect::GraphicChanged() const
{
    if (auto* graphic = GetComponent<Graphic>())
        graphic->SetVerticesDirty();
}
} // namespace Engine
