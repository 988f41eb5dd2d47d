#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Texture2D;

// What a surface looks like: a shader by name, its main colour, named float, vector and colour
// properties and keywords. It is only CPU-side values, so animation and tweens set it in tests without
// a GPU; the renderer reads it when it draws (Version() tells it when to upload uniforms again).
//
// Shaders: "Lit" (the default), "Unlit", "CrossSection" (fragments above the y of "_PlanePosition" are
// discarded; the inside shows in "_CrossColor"), "Particles" (unlit, vertex colours, blended) and
// "Transparent" (lit, blended by the colour's alpha).
// Asset files are *.mat.json:
//   {"shader": "Lit", "color": [r, g, b, a], "floats": {"_Glossiness": 0.2},
//    "vectors": {"_PlanePosition": [0, -100, 0, 1]}, "colors": {"_CrossColor": [1, 0.8, 0.5, 1]},
//    "keywords": ["_EMISSION"], "texture": "Textures/Wood", "renderQueue": 2000}
class Material : public Object
{
    ENGINE_TYPE(Engine::Material, Engine::Object)

public:
    static constexpr int32_t OPAQUE_QUEUE = 2000;
    static constexpr int32_t TRANSPARENT_QUEUE = 3000; // this queue and above blend and draw back to front

    Material();
    explicit Material(std::string shaderName);
    // A copy of shader, properties, keywords, texture and queue: a renderer's own instance.
    std::unique_ptr<Material> Clone() const;
    void CopyPropertiesFrom(const Material& other);

    const std::string& ShaderName() const { return m_shader; }
    void SetShaderName(std::string shader);

    // The main colour, property "_Color" (white by default).
    Engine::Color Color() const { return GetColor(MAIN_COLOR); }
    void SetColor(Engine::Color color) { SetColor(MAIN_COLOR, color); }

    // Reading a property that was never set gives zero; HasProperty tells the two apart. Floats,
    // vectors and colours share one store of four numbers (a float is x, a colour is r g b a).
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    Vec4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, Vec4 value);
    Engine::Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, Engine::Color color);
    bool HasProperty(std::string_view name) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& Keywords() const { return m_keywords; }

    Ref<Texture2D> MainTexture() const { return m_mainTexture; }
    void SetMainTexture(Ref<Texture2D> texture);

    // The shader's queue ("Transparent" and "Particles" blend, the rest is opaque) unless one is set.
    int32_t RenderQueue() const;
    // -1: back to the shader's queue.
    void SetRenderQueue(int32_t queue);
    bool IsTransparent() const { return RenderQueue() >= TRANSPARENT_QUEUE; }

    enum class PropertyKind : uint8_t
    {
        Float,
        Vector,
        Color,
    };
    struct Property
    {
        std::string name;
        PropertyKind kind;
        Vec4 value;
    };
    const std::vector<Property>& Properties() const { return m_properties; }
    // Grows with every change.
    uint32_t Version() const { return m_version; }
    // Grows when the shader or the keywords change (the GPU program to draw with).
    uint32_t ShaderVersion() const { return m_shaderVersion; }

    // Adds the *.mat.json loader to Resources (idempotent; RegisterEngineTypes calls it).
    static void RegisterLoader();

    static constexpr std::string_view MAIN_COLOR = "_Color";

private:
    const Property* Find(std::string_view name) const;
    void Set(std::string_view name, PropertyKind kind, Vec4 value);

    std::string m_shader = "Lit";
    std::vector<Property> m_properties;
    std::vector<std::string> m_keywords;
    Ref<Texture2D> m_mainTexture;
    int32_t m_renderQueue = -1;
    uint32_t m_version = 1;
    uint32_t m_shaderVersion = 1;
};
} // namespace Engine
