#pragma once
#include "engine/ui/Shadow.h"

namespace Engine
{
// A shadow in four directions (±x, ±y of the effect distance): an outline around text or shapes.
class Outline : public Shadow
{
    ENGINE_TYPE(Engine::Outline, Engine::Shadow)

public:
    void ModifyMesh(VertexHelper& vh) override;
};
} // namespace Engine
