#pragma once
#include "engine/ui/Graphic.h"

namespace PXCore::UI
{
// An invisible rectangle that still takes touches: no geometry and never dirty.
class NonDrawingGraphic : public Engine::Graphic
{
    ENGINE_TYPE(PXCore::UI::NonDrawingGraphic, Engine::Graphic)

public:
    NonDrawingGraphic() : Graphic(NoGeometry{}) {}

protected:
    void OnPopulateMesh(Engine::VertexHelper& vh) override;
};
} // namespace PXCore::UI
