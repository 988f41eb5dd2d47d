#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Object;
class TypeInfo;

// One property an animation may drive: up to four float channels read from and written to a
// component (or, for Engine::GameObject, the object itself).
struct AnimatedProperty
{
    // `parameter` is the part of the name after a wildcard ("_PlanePosition" for
    // "material.vector._PlanePosition"); empty for fixed names.
    using Read = void (*)(Object& target, const std::string& parameter, float* values);
    using Write = void (*)(Object& target, const std::string& parameter, const float* values);

    const TypeInfo* type = nullptr;
    std::string name;                  // "localPosition", or "material.vector.*" for a family
    std::vector<std::string> channels; // "x", "y", "z"; empty for a single unnamed value
    Read read = nullptr;
    Write write = nullptr;

    int32_t ChannelCount() const { return channels.empty() ? 1 : static_cast<int32_t>(channels.size()); }
};

// The registry of animatable properties, keyed by (component type name, property name). The engine
// registers these; a module that owns a component type adds its own with Register.
//   Engine::Transform      localPosition, localEulerAngles, localScale (x y z), localRotation (x y z w)
//   Engine::GameObject     active (on above 0.5)
//   Engine::RectTransform  anchoredPosition, sizeDelta, anchorMin, anchorMax (x y)
//   Engine::Renderer       material.color (r g b a, the main colour), material.color.<name> (r g b a),
//                          material.vector.<name> (x y z w), material.float.<name>: on the renderer's
//                          own material instance
//   Engine::Graphic        color (r g b a)        Engine::SpriteRenderer  color (r g b a)
//   Engine::Image          fillAmount             Engine::CanvasGroup     alpha
// Clip curves name one channel: "localPosition.y", "color.a", "material.vector._PlanePosition.x";
// single-valued properties have no suffix ("active", "fillAmount").
class AnimatedProperties
{
public:
    // A property name ending in ".*" stands for a family: any name with that prefix matches and the
    // rest is handed to read and write as the parameter. Registering a name again replaces it.
    static void Register(const TypeInfo& type, std::string name, std::vector<std::string> channels,
                         AnimatedProperty::Read read, AnimatedProperty::Write write);

    struct Resolved
    {
        const AnimatedProperty* property = nullptr;
        std::string parameter;
        int32_t channel = 0;
    };
    // What a curve's (type, "property.channel") names; none when nothing registered matches. An empty
    // type name picks the first registered type that has the property (players then look for another
    // type with it when the animated object lacks that one).
    static std::optional<Resolved> Resolve(std::string_view typeName, std::string_view channelName);

    // Graphic and sprite-renderer colour ("color.a" is the alpha), image fill amount and canvas-group
    // alpha. Called by the registry itself with the other built-in properties.
    static void RegisterGraphicProperties();
};
} // namespace Engine
