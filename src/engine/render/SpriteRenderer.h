#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"

namespace Engine
{
// A sprite in the 3D scene, tinted by a colour. Only its values so far: the frame builder draws
// nothing for it yet (the game has no sprites in the scene), so tweens and animation can already
// drive its colour.
class SpriteRenderer : public Renderer
{
    ENGINE_TYPE(Engine::SpriteRenderer, Engine::Renderer)

public:
    Ref<Engine::Sprite> Sprite() const { return m_sprite; }
    void SetSprite(Ref<Engine::Sprite> sprite) { m_sprite = sprite; }
    const Engine::Color& Color() const { return m_color; }
    void SetColor(const Engine::Color& color) { m_color = color; }

    void Internal_Collect(DrawList& list, const Camera& camera) override;

private:
    Ref<Engine::Sprite> m_sprite;                   // designer-set
    Engine::Color m_color = Engine::Color::White(); // designer-set
    ENGINE_FIELDS(m_sprite, m_color)
};
} // namespace Engine
