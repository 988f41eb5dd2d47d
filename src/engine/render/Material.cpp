/*
 * Holds a surface's look as plain CPU values and counts changes, so a reader can compare numbers
 * instead of contents. The typed setters funnel into Set and the getters into Find, over one list
 * with unique names. Two counters are shared by the mutators: m_version moves on a change, and
 * m_shaderVersion moves as well when the shader name or the keywords are involved. The loader at
 * the end builds a Material from JSON through the same public setters, once RegisterLoader has
 * handed it to Resources.
 */
#include "engine/render/Material.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Engine
{
Material::Material() : Material("Lit") {}

// Seeding the main colour here means Color() reads white instead of the zero that an unset
// property gives. The seeding goes through Set, so a new material already stands at version 2.
Material::Material(std::string shaderName) : m_shader(std::move(shaderName))
{
    SetName("Material");
    Set(MAIN_COLOR, PropertyKind::Color, Vec4(1.0f));
}

// The constructor's seeded colour is replaced along with the whole list, so it can't appear twice
// in the copy. The texture reference is copied, not the texture.
std::unique_ptr<Material> Material::Clone() const
{
    auto copy = std::make_unique<Material>(m_shader);
    copy->SetName(Name() + " (Instance)");
    copy->CopyPropertiesFrom(*this);
    return copy;
}

// The counters step up from this material's own values and are not taken from the other one. With
// both at version 5, copying the number would leave 5 and hide the change; counting gives 6.
void Material::CopyPropertiesFrom(const Material& other)
{
    if (&other == this)
        return;
    m_shader = other.m_shader;
    m_properties = other.m_properties;
    m_keywords = other.m_keywords;
    m_mainTexture = other.m_mainTexture;
    m_renderQueue = other.m_renderQueue;
    ++m_version;
    ++m_shaderVersion;
}

void Material::SetShaderName(std::string shader)
{
    m_shader = std::move(shader);
    ++m_version;
    ++m_shaderVersion;
}

// Linear search by exact name. The pointer aims into m_properties, so it must not be kept across a
// Set that appends or a CopyPropertiesFrom.
const Material::Property* Material::Find(std::string_view name) const
{
    for (const Property& p : m_properties)
        if (p.name == name)
            return &p;
    return nullptr;
}

void Material::Set(std::string_view name, PropertyKind kind, Vec4 value)
{
    // Writing the value a property already holds (a cut plane set every frame) changes nothing the
    // renderer sees, so the version stays and a still frame stays still.
    for (Property& p : m_properties)
        if (p.name == name)
        {
            // The kind counts too: the same four numbers stored as a Vector and then as a Color
            // are a change.
            if (p.kind == kind && p.value == value)
                return;
            p.kind = kind;
            p.value = value;
            ++m_version;
            return;
        }
    ++m_version;
    // Reached only when no entry has the name, which keeps names unique. The string is a copy, so
    // the caller's view may end after the call.
    m_properties.push_back({std::string(name), kind, value});
}

// The stored kind is not checked: reading a colour (0.2, 0.5, 1, 1) as a float gives its red, 0.2.
float Material::GetFloat(std::string_view name) const
{
    const Property* p = Find(name);
    return p ? p->value.x : 0.0f;
}

void Material::SetFloat(std::string_view name, float value)
{
    Set(name, PropertyKind::Float, Vec4(value, 0, 0, 0));
}

Vec4 Material::GetVector(std::string_view name) const
{
    const Property* p = Find(name);
    return p ? p->value : Vec4(0.0f);
}

void Material::SetVector(std::string_view name, Vec4 value)
{
    Set(name, PropertyKind::Vector, value);
}

// A missing colour is black with alpha 0, not opaque black.
Engine::Color Material::GetColor(std::string_view name) const
{
    const Property* p = Find(name);
    return p ? Engine::Color(p->value.x, p->value.y, p->value.z, p->value.w) : Engine::Color(0, 0, 0, 0);
}

void Material::SetColor(std::string_view name, Engine::Color color)
{
    Set(name, PropertyKind::Color, Vec4(color.r, color.g, color.b, color.a));
}

bool Material::HasProperty(std::string_view name) const
{
    return Find(name) != nullptr;
}

// The check keeps each keyword in the list at most once, which is why DisableKeyword can stop
// after erasing one entry. Repeating either call leaves both counters alone.
void Material::EnableKeyword(std::string_view keyword)
{
    if (!IsKeywordEnabled(keyword))
    {
        m_keywords.emplace_back(keyword);
        ++m_version;
        ++m_shaderVersion;
    }
}

void Material::DisableKeyword(std::string_view keyword)
{
    auto it = std::find(m_keywords.begin(), m_keywords.end(), keyword);
    if (it != m_keywords.end())
    {
        m_keywords.erase(it);
        ++m_version;
        ++m_shaderVersion;
    }
}

bool Material::IsKeywordEnabled(std::string_view keyword) const
{
    return std::find(m_keywords.begin(), m_keywords.end(), keyword) != m_keywords.end();
}

void Material::SetMainTexture(Ref<Texture2D> texture)
{
    m_mainTexture = texture;
    ++m_version;
}

// Worked out on each call, so with no queue set a change of shader moves the queue too. A set
// queue wins over the shader: "Transparent" with queue 2500 makes IsTransparent() false.
int32_t Material::RenderQueue() const
{
    if (m_renderQueue >= 0)
        return m_renderQueue;
    return m_shader == "Transparent" || m_shader == "Particles" ? TRANSPARENT_QUEUE : OPAQUE_QUEUE;
}

void Material::SetRenderQueue(int32_t queue)
{
    // Every negative input becomes the one "not set" mark, so -7 is stored as -1, while 0 is a
    // real queue.
    m_renderQueue = queue < 0 ? -1 : queue;
    ++m_version;
}

namespace
{
// The caller's w fills in for a missing fourth number: [1, 0.8, 0.5] with w = 1 gives (1, 0.8,
// 0.5, 1). The size check comes first because it keeps the loop inside out[4].
Vec4 ReadFour(const nlohmann::json& value, const AssetRequest& request, const std::string& what, float w)
{
    if (!value.is_array() || (value.size() != 3 && value.size() != 4))
        throw AssetError(request.label + ": \"" + what + "\" wants 3 or 4 numbers");
    float out[4] = {0, 0, 0, w};
    for (size_t i = 0; i < value.size(); ++i)
    {
        if (!value[i].is_number())
            throw AssetError(request.label + ": \"" + what + "\" wants numbers");
        out[i] = value[i].get<float>();
    }
    return {out[0], out[1], out[2], out[3]};
}

// The sections are applied in order and share one property store, so a later one wins: "_Color"
// under "colors" replaces the top-level "color". A section of the wrong JSON type is skipped, but
// a bad number inside an accepted one throws AssetError.
std::unique_ptr<Object> LoadMaterial(const AssetRequest& request)
{
    const nlohmann::json values = ObjectFile::ParseFile(request.file, request.label);
    if (!values.is_object())
        throw AssetError(request.label + ": a material file holds one JSON object");
    auto material = std::make_unique<Material>(values.value("shader", std::string("Lit")));
    // The name is the last part of the path: "Materials/Wood" becomes "Wood", and a path without a
    // slash is used whole.
    const size_t slash = request.path.rfind('/');
    material->SetName(slash == std::string::npos ? request.path : request.path.substr(slash + 1));
    if (auto it = values.find("color"); it != values.end())
    {
        const Vec4 c = ReadFour(*it, request, "color", 1.0f);
        material->SetColor(Color(c.x, c.y, c.z, c.w));
    }
    if (auto it = values.find("floats"); it != values.end() && it->is_object())
        for (auto& [name, v] : it->items())
        {
            if (!v.is_number())
                throw AssetError(request.label + ": float \"" + name + "\" is not a number");
            material->SetFloat(name, v.get<float>());
        }
    if (auto it = values.find("vectors"); it != values.end() && it->is_object())
        for (auto& [name, v] : it->items())
            material->SetVector(name, ReadFour(v, request, name, 0.0f));
    if (auto it = values.find("colors"); it != values.end() && it->is_object())
        for (auto& [name, v] : it->items())
        {
            const Vec4 c = ReadFour(v, request, name, 1.0f);
            material->SetColor(name, Color(c.x, c.y, c.z, c.w));
        }
    if (auto it = values.find("keywords"); it != values.end() && it->is_array())
        for (const auto& k : *it)
            if (k.is_string())
                material->EnableKeyword(k.get<std::string>());
    // Only a JSON integer counts; 2000.0 is passed over and the shader's queue stays in force.
    if (auto it = values.find("renderQueue"); it != values.end() && it->is_number_integer())
        material->SetRenderQueue(it->get<int32_t>());
    if (auto it = values.find("texture"); it != values.end() && it->is_string())
    {
        const std::string path = it->get<std::string>();
        Ref<Texture2D> texture = Resources::LoadAsset(path, Texture2D::StaticType()).As<Texture2D>();
        // A missing texture is only a warning, so the rest of the material still loads, with an
        // empty texture reference.
        if (!texture)
            Log::Warning(request.label + ": texture \"" + path +
                         "\" not found; the material draws untextured");
        material->SetMainTexture(texture);
    }
    return material;
}
} // namespace

void Material::RegisterLoader()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Resources::RegisterLoader("mat.json", Material::StaticType(), LoadMaterial);
}
} // namespace Engine
