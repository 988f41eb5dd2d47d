#pragma once
#include "engine/ui/Shadow.h"

#include <cstdint>
#include <vector>

namespace Engine
{
// A shadow in four directions (±x, ±y of the effect distance): an outline around text or shapes.
class Outline : public Shadow
{
    ENGINE_TYPE(Engine::Outline, Engine::Shadow)

public:
    void ModifyMesh(VertexHelper& vh) override;

private:
    // The mesh before the outline, kept between rebuilds so a changing text allocates nothing.
    std::vector<UIVertex> m_original;
    std::vector<uint32_t> m_originalIndices;
};
} // namespace Engine
