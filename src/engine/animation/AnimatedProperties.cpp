/*
 * Maps the type and channel names of animation curves to code that reads and writes the matching
 * value on an object. Registration fills one process-wide list, to which the built-in entries are
 * added on first use, and Resolve scans that list for the first entry whose type and name both
 * fit. The result holds the entry, the part of the name a wildcard stood for and the index of the
 * channel in the float array. Readers and writers cast without checking, so the object must be of
 * the entry's type.
 */
#include "engine/animation/AnimatedProperties.h"

#include "engine/animation/ChannelValues.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace Engine
{
using ChannelValues::ColorOf;
using ChannelValues::Take;

namespace
{
struct Registry
{
    // Held by pointer because a Resolved keeps the address of its entry; growing the vector moves
    // the pointers but leaves the entries where they are.
    std::vector<std::unique_ptr<AnimatedProperty>> properties; // in registration order
    bool builtInsAdded = false;
};

Registry& Properties()
{
    // Built on the first call, so a registration made during static initialisation of another
    // source file still finds a constructed list.
    static Registry registry;
    return registry;
}

Transform& AsTransform(Object& o)
{
    return static_cast<Transform&>(o);
}
RectTransform& AsRect(Object& o)
{
    return static_cast<RectTransform&>(o);
}
Renderer& AsRenderer(Object& o)
{
    return static_cast<Renderer&>(o);
}

void RegisterBuiltIns()
{
    using P = AnimatedProperties;
    const std::vector<std::string> xyz = {"x", "y", "z"};
    const std::vector<std::string> xy = {"x", "y"};
    const std::vector<std::string> rgba = {"r", "g", "b", "a"};
    const TypeInfo& transform = Transform::StaticType();
    // The writer sets all three axes from v. To drive just "localPosition.y", the caller must have
    // x and z in the array already, for example from a read; the same holds for the other
    // multi-channel entries.
    P::Register(
        transform, "localPosition", xyz,
        [](Object& o, const std::string&, float* v) { Take(AsTransform(o).LocalPosition(), v); },
        [](Object& o, const std::string&, const float* v) {
            AsTransform(o).SetLocalPosition({v[0], v[1], v[2]});
        });
    P::Register(
        transform, "localScale", xyz,
        [](Object& o, const std::string&, float* v) { Take(AsTransform(o).LocalScale(), v); },
        [](Object& o, const std::string&, const float* v) {
            AsTransform(o).SetLocalScale({v[0], v[1], v[2]});
        });
    P::Register(
        transform, "localEulerAngles", xyz,
        [](Object& o, const std::string&, float* v) { Take(AsTransform(o).LocalEulerAngles(), v); },
        [](Object& o, const std::string&, const float* v) {
            AsTransform(o).SetLocalEulerAngles({v[0], v[1], v[2]});
        });
    // Blended channel by channel, so the quaternion is normalised before it is set.
    P::Register(
        transform, "localRotation", {"x", "y", "z", "w"},
        [](Object& o, const std::string&, float* v)
        {
            const Quat q = AsTransform(o).LocalRotation();
            v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
        },
        [](Object& o, const std::string&, const float* v)
        {
            // The channels run x, y, z, w but the constructor takes w first. Halfway between (0,
            // 0, 0, 1) and (0, 0, 1, 0) the channels are (0, 0, 0.5, 0.5), of length about 0.707,
            // and dividing gives a unit rotation again. Opposite quaternions can blend to zero,
            // which has no direction to normalise, so a tiny length yields the identity.
            Quat q(v[3], v[0], v[1], v[2]);
            const float length = glm::length(q);
            AsTransform(o).SetLocalRotation(length > 1e-6f ? q / length : Math::IdentityQuat());
        });

    // A switch stored as a float: values above 0.5 activate the object, while exactly 0.5 or less
    // deactivates it, so a blended curve flips partway through.
    P::Register(
        GameObject::StaticType(), "active", {},
        [](Object& o, const std::string&, float* v)
        { v[0] = static_cast<GameObject&>(o).ActiveSelf() ? 1.0f : 0.0f; },
        [](Object& o, const std::string&, const float* v)
        { static_cast<GameObject&>(o).SetActive(v[0] > 0.5f); });

    const TypeInfo& rect = RectTransform::StaticType();
    P::Register(
        rect, "anchoredPosition", xy,
        [](Object& o, const std::string&, float* v) { Take(AsRect(o).AnchoredPosition(), v); },
        [](Object& o, const std::string&, const float* v) {
            AsRect(o).SetAnchoredPosition({v[0], v[1]});
        });
    P::Register(
        rect, "sizeDelta", xy,
        [](Object& o, const std::string&, float* v) { Take(AsRect(o).SizeDelta(), v); },
        [](Object& o, const std::string&, const float* v) {
            AsRect(o).SetSizeDelta({v[0], v[1]});
        });
    P::Register(
        rect, "anchorMin", xy,
        [](Object& o, const std::string&, float* v) { Take(AsRect(o).AnchorMin(), v); },
        [](Object& o, const std::string&, const float* v) {
            AsRect(o).SetAnchorMin({v[0], v[1]});
        });
    P::Register(
        rect, "anchorMax", xy,
        [](Object& o, const std::string&, float* v) { Take(AsRect(o).AnchorMax(), v); },
        [](Object& o, const std::string&, const float* v) {
            AsRect(o).SetAnchorMax({v[0], v[1]});
        });

    // Material values go to the renderer's own instance, so one animated object does not recolour
    // every object sharing its material.
    const TypeInfo& renderer = Renderer::StaticType();
    P::Register(
        renderer, "material.color", rgba,
        [](Object& o, const std::string&, float* v) { Take(AsRenderer(o).GetMaterial().Color(), v); },
        [](Object& o, const std::string&, const float* v)
        { AsRenderer(o).GetMaterial().SetColor(ColorOf(v)); });
    P::Register(
        renderer, "material.color.*", rgba,
        [](Object& o, const std::string& name, float* v)
        { Take(AsRenderer(o).GetMaterial().GetColor(name), v); },
        [](Object& o, const std::string& name, const float* v)
        { AsRenderer(o).GetMaterial().SetColor(name, ColorOf(v)); });
    P::Register(
        renderer, "material.vector.*", {"x", "y", "z", "w"},
        [](Object& o, const std::string& name, float* v)
        { Take(AsRenderer(o).GetMaterial().GetVector(name), v); },
        [](Object& o, const std::string& name, const float* v)
        { AsRenderer(o).GetMaterial().SetVector(name, Vec4(v[0], v[1], v[2], v[3])); });
    // With a wildcard and no channels, everything after "material.float." is the value's name, and
    // the single number sits in v[0].
    P::Register(
        renderer, "material.float.*", {},
        [](Object& o, const std::string& name, float* v)
        { v[0] = AsRenderer(o).GetMaterial().GetFloat(name); },
        [](Object& o, const std::string& name, const float* v)
        { AsRenderer(o).GetMaterial().SetFloat(name, v[0]); });
    // A camera's glide between two views narrows or widens its view as it moves.
    P::Register(
        Camera::StaticType(), "fieldOfView", {},
        [](Object& o, const std::string&, float* v) { v[0] = static_cast<Camera&>(o).FieldOfView(); },
        [](Object& o, const std::string&, const float* v) { static_cast<Camera&>(o).SetFieldOfView(v[0]); });

    AnimatedProperties::RegisterGraphicProperties();
}

Registry& Ready()
{
    Registry& r = Properties();
    if (!r.builtInsAdded)
    {
        // Set before the built-ins are added, because each Register call comes back through here;
        // setting it afterwards would recurse without end.
        r.builtInsAdded = true;
        RegisterBuiltIns();
    }
    return r;
}

// Whether a curve that names `typeName` may drive a property registered on `type`: the same type,
// a subclass (a RectTransform is a Transform), the name without "Engine::", or no name at all.
bool TypeMatches(std::string_view typeName, const TypeInfo& type)
{
    // A curve without a type name fits every entry, so the channel name alone decides and the
    // earliest registered match wins.
    if (typeName.empty() || typeName == type.Name())
        return true;
    const TypeInfo* named = TypeInfo::Find(typeName);
    if (!named)
        named = TypeInfo::Find("Engine::" + std::string(typeName));
    // The test runs from the named type up to the registered one: "RectTransform" may drive
    // "localPosition" of Transform, but "Transform" may not drive "anchoredPosition". When neither
    // spelling is a known type, the names are compared as text.
    return named ? named->IsA(type) : "Engine::" + std::string(typeName) == type.Name();
}

// The position found is also the slot in the float array: "b" in r, g, b, a gives 2. The
// comparison is exact and case-sensitive, and -1 means no such channel.
int32_t ChannelIndex(const AnimatedProperty& property, std::string_view channel)
{
    for (size_t i = 0; i < property.channels.size(); ++i)
        if (property.channels[i] == channel)
            return static_cast<int32_t>(i);
    return -1;
}

// Matches "name" or "name.channel" against one property, filling `out`.
bool Match(const AnimatedProperty& property, std::string_view full, AnimatedProperties::Resolved& out)
{
    const std::string& name = property.name;
    std::string_view rest;
    if (name.size() >= 2 && name.compare(name.size() - 2, 2, ".*") == 0)
    {
        const std::string_view prefix(name.data(), name.size() - 1); // keeps the '.'
        // At least one character must follow the prefix, so "material.float." with nothing after
        // it does not match.
        if (full.size() <= prefix.size() || full.substr(0, prefix.size()) != prefix)
            return false;
        rest = full.substr(prefix.size());
        if (property.channels.empty())
        {
            out = {&property, std::string(rest), 0};
            return true;
        }
        // Splits at the last dot, so the value's name may contain dots itself.
        // "material.color._Tint.g" leaves "_Tint.g", giving the name "_Tint" and channel 1. A
        // remainder with no dot, as in "material.color.r", is refused here and left to the plain
        // "material.color" entry.
        const size_t dot = rest.rfind('.');
        if (dot == std::string_view::npos || dot == 0)
            return false;
        const int32_t channel = ChannelIndex(property, rest.substr(dot + 1));
        if (channel < 0)
            return false;
        out = {&property, std::string(rest.substr(0, dot)), channel};
        return true;
    }
    if (property.channels.empty())
    {
        if (full != name)
            return false;
        out = {&property, {}, 0};
        return true;
    }
    // The length test comes first, as it keeps the index of the dot in range and demands a channel
    // after it. "anchoredPosition.x" has 18 characters against a name of 16, so it passes and
    // resolves to channel 0.
    if (full.size() <= name.size() + 1 || full.substr(0, name.size()) != name || full[name.size()] != '.')
        return false;
    const int32_t channel = ChannelIndex(property, full.substr(name.size() + 1));
    if (channel < 0)
        return false;
    out = {&property, {}, channel};
    return true;
}
} // namespace

void AnimatedProperties::Register(const TypeInfo& type, std::string name, std::vector<std::string> channels,
                                  AnimatedProperty::Read read, AnimatedProperty::Write write)
{
    // Going through Ready puts the built-ins in first, so a later registration can replace one of
    // them.
    Registry& r = Ready();
    for (auto& existing : r.properties)
        if (existing->type == &type && existing->name == name)
        {
            // Type and name together identify an entry. Replacing it in place keeps its position
            // in the search order and keeps pointers from earlier Resolve calls valid.
            existing->channels = std::move(channels);
            existing->read = read;
            existing->write = write;
            return;
        }
    auto property = std::make_unique<AnimatedProperty>();
    property->type = &type;
    property->name = std::move(name);
    property->channels = std::move(channels);
    property->read = read;
    property->write = write;
    r.properties.push_back(std::move(property));
}

std::optional<AnimatedProperties::Resolved> AnimatedProperties::Resolve(std::string_view typeName,
                                                                        std::string_view channelName)
{
    Registry& r = Ready();
    Resolved resolved;
    // Match fills the result just before it returns true, so failed candidates leave nothing
    // behind in it. A name that fits no entry yields nullopt, which the caller must check for.
    for (const auto& property : r.properties)
        if (TypeMatches(typeName, *property->type) && Match(*property, channelName, resolved))
            return resolved;
    return std::nullopt;
}
} // namespace Engine
