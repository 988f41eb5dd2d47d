#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace Engine
{
// A directional light shining along its object's forward. The lit shaders use the first enabled one
// (the scene has one sun); without any, lit surfaces get only the ambient light of RenderSettings.
class Light : public Behaviour
{
    ENGINE_TYPE(Engine::Light, Engine::Behaviour)

public:
    Light();
    ~Light() override;

    static Ref<Light> Main();

    Engine::Color Color() const { return m_color; }
    // Finite components (above 1 is allowed: the intensity and the colour multiply).
    void SetColor(Engine::Color color);
    float Intensity() const { return m_intensity; }
    // A finite number of at least 0.
    void SetIntensity(float intensity);
    // The way the light travels, in world space.
    Vec3 Direction() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Color m_color{1.0f, 0.957f, 0.839f, 1.0f}; // designer-set
    float m_intensity = 1.0f;                          // designer-set
    ENGINE_FIELDS(m_color, m_intensity)
};
} // namespace Engine
