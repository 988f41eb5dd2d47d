#pragma once
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/UIMesh.h"

#include <vector>

namespace Engine
{
// Draws a copy of the graphic behind it, offset by the effect distance, in the effect colour (its
// alpha multiplied by the graphic's own when useGraphicAlpha).
class Shadow : public BaseMeshEffect
{
    ENGINE_TYPE(Engine::Shadow, Engine::BaseMeshEffect)

public:
    const Engine::Color& EffectColor() const { return m_effectColor; }
    void SetEffectColor(const Engine::Color& color);
    Vec2 EffectDistance() const { return m_effectDistance; }
    void SetEffectDistance(Vec2 distance);
    bool UseGraphicAlpha() const { return m_useGraphicAlpha; }
    void SetUseGraphicAlpha(bool use);

    void ModifyMesh(VertexHelper& vh) override;

protected:
    // Puts a moved, recoloured copy of the whole geometry before it, so the copy draws underneath.
    void ApplyShadow(VertexHelper& vh, Vec2 offset) const;

private:
    Engine::Color m_effectColor{0.0f, 0.0f, 0.0f, 0.5f}; // designer-set
    Vec2 m_effectDistance{1.0f, -1.0f};                  // designer-set
    bool m_useGraphicAlpha = true;                       // designer-set

public:
    ENGINE_FIELDS(m_effectColor, m_effectDistance, m_useGraphicAlpha)
};
} // namespace Engine
