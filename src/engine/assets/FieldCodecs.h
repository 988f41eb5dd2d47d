#pragma once
// How designer-set fields are read from asset files, copied by Instantiate and written back. Heavy
// (nlohmann/json.hpp): only .cpp files include it, most of them through engine/core/TypeRegistration.h.
#include "engine/assets/AssetError.h"
#include "engine/core/Checks.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/PersistentEvent.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Types.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine
{
class GameObject;

// Where values are read from, for messages: the file (relative to assets/), the object's path in it
// and the component or asset type.
struct FieldSite
{
    std::string file;
    std::string object;
    std::string component;
};

// Finds the objects a {"ref": "path:Type"} names inside the file being loaded.
class RefResolver
{
public:
    virtual ~RefResolver() = default;
    // The game object at this path in the file; none when there is no such object.
    virtual GameObject* FindObject(std::string_view path) const = 0;
};

// Reads the fields of one object from a JSON object: the visitor handed to VisitFields.
class FieldLoader
{
public:
    // `values` must be a JSON object; `prefix` names a nested record in messages ("m_settings.").
    FieldLoader(const nlohmann::json& values, const FieldSite& site, const RefResolver* refs,
                std::string prefix = {});

    template <class F> void operator()(const char* name, F& field);

    // One warning per key of the object that no field read (reserved keys aside).
    void WarnUnused(std::initializer_list<std::string_view> reserved = {}) const;

    // The ranges of the fields visited next (one class level's or one record's ENGINE_FIELD_RANGES).
    void UseRanges(std::span<const FieldRange> ranges) { m_ranges = ranges; }

    // A wrong value: throws AssetError naming the file, object, component and field.
    [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;
    void Warn(std::string_view field, std::string_view problem) const;
    // "file, object "a/b", component "T", field "m_x"", the head of every message.
    std::string Where(std::string_view field) const;

    const FieldSite& Site() const { return m_site; }
    const RefResolver* Refs() const { return m_refs; }
    const nlohmann::json& Values() const { return m_values; }

private:
    const FieldRange* RangeOf(const char* name) const;

    const nlohmann::json& m_values;
    const FieldSite& m_site;
    const RefResolver* m_refs;
    std::string m_prefix;
    std::vector<std::string> m_used;
    std::span<const FieldRange> m_ranges;
};

// Copies fields from an object of a tree to its copy; refs to objects of the copied tree are
// remapped to their counterparts, refs to anything else stay as they are.
class FieldCopier
{
public:
    void Map(const Object* source, Object* copy) { m_map[source] = copy; }
    Object* Remap(Object* source) const
    {
        auto it = m_map.find(source);
        return it == m_map.end() ? source : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> m_map;
};

// Writes fields into a JSON object, in the format the loader reads. Refs into the tree under `root`
// become {"ref"} paths; with `rootsByName` (scene files) the path starts with the root's name.
class FieldWriter
{
public:
    explicit FieldWriter(nlohmann::json& out, const GameObject* root = nullptr, bool rootsByName = false)
        : m_out(out), m_root(root), m_rootsByName(rootsByName)
    {
    }

    template <class F> void operator()(const char* name, const F& field);

    // {"ref": ...}, {"template": ...}, {"asset": ...} or null when the target is none or unknown.
    nlohmann::json RefTo(const Object* target) const;
    FieldWriter Nested(nlohmann::json& out) const { return FieldWriter(out, m_root, m_rootsByName); }
    nlohmann::json& Out() { return m_out; }

private:
    nlohmann::json& m_out;
    const GameObject* m_root;
    bool m_rootsByName;
};

// A codec for a type the generic one does not know: specialise with `custom = true` and static
// Load(const json&, T&, const FieldLoader&, const std::string& field), Copy(const T&, T&, FieldCopier&)
// and Write(const T&, FieldWriter&) -> json.
template <class T> struct FieldCodec
{
    static constexpr bool custom = false;
};

namespace Detail
{
std::string DescribeJson(const nlohmann::json& value);

// The target of a {"ref"}, {"asset"} or {"template"} value, or none for null (or for an asset that
// is not found, with a warning). `accepts` tells whether an object has the field's type.
Object* LoadReference(const nlohmann::json& value, const FieldLoader& at, const std::string& field,
                      const TypeInfo& wanted, bool (*accepts)(const Object*));

void LoadPersistentEvent(const nlohmann::json& value, PersistentEvent& out, const FieldLoader& at,
                         const std::string& field);

template <class T> struct IsRef : std::false_type
{
};
template <class T> struct IsRef<Ref<T>> : std::true_type
{
    using Target = T;
};
template <class T> struct IsVector : std::false_type
{
};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type
{
    using Element = T;
};
template <class T> struct IsOptional : std::false_type
{
};
template <class T> struct IsOptional<std::optional<T>> : std::true_type
{
    using Value = T;
};

struct NoOpVisitor
{
    template <class F> void operator()(const char*, F&) const {}
};
template <class T> constexpr bool IsRecord = !std::is_base_of_v<Object, T> && requires(T & t)
{
    t.VisitFields(NoOpVisitor{});
};

template <class T>
constexpr bool IsPlainValue =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4> ||
    std::is_same_v<T, Quat> || std::is_same_v<T, Color>;

// The ENGINE_FIELD_RANGES a class or record declares itself (not those of a base); none without.
template <class T> std::span<const FieldRange> OwnFieldRanges()
{
    if constexpr (requires { typename T::FieldRangesDeclaredBy; })
        if constexpr (std::is_same_v<typename T::FieldRangesDeclaredBy, T>)
            return T::FieldRanges();
    return {};
}

// A loaded number outside its field's range is clamped into it, with a warning. The ends are compared
// in the field's own type, so a float file value of 0.1 is not outside a maximum of 0.1.
template <class F>
void ClampToRange(F& value, const FieldRange& range, const FieldLoader& at, const std::string& field)
{
    const F low = static_cast<F>(range.min);
    const F high = static_cast<F>(range.max);
    if (value >= low && value <= high)
        return;
    const F clamped = std::clamp(value, low, high);
    at.Warn(field, Checks::Describe(value) + " is outside " + Checks::Describe(low) + ".." +
                       Checks::Describe(high) + "; it is clamped to " + Checks::Describe(clamped));
    value = clamped;
}

template <class> constexpr bool AlwaysFalse = false;
template <class T> constexpr bool IsComplete = requires
{
    sizeof(T);
};

template <class T> const char* KindName()
{
    if constexpr (std::is_same_v<T, bool>)
        return "true or false";
    else if constexpr (std::is_integral_v<T>)
        return "an integer";
    else if constexpr (std::is_floating_point_v<T>)
        return "a number";
    else
        return "a string";
}

template <size_t N>
void LoadFloats(const nlohmann::json& value, float (&out)[N], const FieldLoader& at, const std::string& field,
                const char* what)
{
    if (!value.is_array() || value.size() != N)
        at.Fail(field, std::string("expected ") + what + ", got " + DescribeJson(value));
    for (size_t i = 0; i < N; ++i)
    {
        if (!value[i].is_number())
            at.Fail(field, std::string("expected ") + what + ", got " + DescribeJson(value));
        out[i] = value[i].template get<float>();
    }
}
} // namespace Detail

namespace Codec
{
template <class T>
void Load(const nlohmann::json& value, T& out, const FieldLoader& at, const std::string& field);
template <class T> void Copy(const T& from, T& to, FieldCopier& copier);
template <class T> nlohmann::json Write(const T& value, FieldWriter& writer);

// Copies the fields of two records (or two objects of one type) pairwise, so refs are remapped.
template <class R> void CopyFieldsPairwise(const R& from, R& to, FieldCopier& copier)
{
    const void* fields[64];
    size_t count = 0;
    from.VisitFields([&](const char*, const auto& field) { fields[count++] = &field; });
    size_t i = 0;
    to.VisitFields(
        [&](const char*, auto& field)
        {
            using F = std::remove_cvref_t<decltype(field)>;
            Copy(*static_cast<const F*>(fields[i++]), field, copier);
        });
}

template <class T>
void Load(const nlohmann::json& value, T& out, const FieldLoader& at, const std::string& field)
{
    using nlohmann::json;
    if constexpr (FieldCodec<T>::custom)
        FieldCodec<T>::Load(value, out, at, field);
    else if constexpr (std::is_same_v<T, bool>)
    {
        if (!value.is_boolean())
            at.Fail(field, "expected true or false, got " + Detail::DescribeJson(value));
        out = value.get<bool>();
    }
    else if constexpr (std::is_integral_v<T>)
    {
        // Whole numbers written as 3.0 are accepted; 3.5 or a value outside T's range is not.
        bool fits = false;
        if (value.is_number_unsigned())
        {
            const uint64_t v = value.get<uint64_t>();
            fits = v <= static_cast<uint64_t>(std::numeric_limits<T>::max());
            if (fits)
                out = static_cast<T>(v);
        }
        else if (value.is_number_integer())
        {
            const int64_t v = value.get<int64_t>();
            fits = std::is_signed_v<T> ? v >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                                             v <= static_cast<int64_t>(std::numeric_limits<T>::max())
                                       : v >= 0 && static_cast<uint64_t>(v) <=
                                                       static_cast<uint64_t>(std::numeric_limits<T>::max());
            if (fits)
                out = static_cast<T>(v);
        }
        else if (value.is_number_float())
        {
            const double v = value.get<double>();
            fits = v == static_cast<double>(static_cast<int64_t>(v)) &&
                   v >= static_cast<double>(std::numeric_limits<T>::min()) &&
                   v <= static_cast<double>(std::numeric_limits<T>::max());
            if (fits)
                out = static_cast<T>(v);
        }
        else
            at.Fail(field, "expected an integer, got " + Detail::DescribeJson(value));
        if (!fits)
            at.Fail(field, Detail::DescribeJson(value) + " is not an integer in " +
                               std::to_string(static_cast<int64_t>(std::numeric_limits<T>::min())) + ".." +
                               std::to_string(static_cast<uint64_t>(std::numeric_limits<T>::max())));
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        if (!value.is_number())
            at.Fail(field, "expected a number, got " + Detail::DescribeJson(value));
        // A number too large for T (1e999, or 1e300 for a float) would reach the game as an infinity.
        const double number = value.get<double>();
        const T loaded = static_cast<T>(number);
        if (!std::isfinite(loaded))
        {
            at.Warn(field, Checks::Describe(number) + " is not a finite number here; the field keeps " +
                               Checks::Describe(out));
            return;
        }
        out = loaded;
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        if (!value.is_string())
            at.Fail(field, "expected a string, got " + Detail::DescribeJson(value));
        out = value.get<std::string>();
    }
    else if constexpr (std::is_enum_v<T>)
    {
        using U = std::underlying_type_t<T>;
        if (value.is_number())
        {
            U number{};
            Load(value, number, at, field);
            out = static_cast<T>(number);
            return;
        }
        if constexpr (EnumNames<T>::defined)
        {
            if (value.is_string())
            {
                const std::string name = value.get<std::string>();
                for (size_t i = 0; i < EnumNames<T>::count; ++i)
                    if (EnumNames<T>::names[i] == name)
                    {
                        out = static_cast<T>(i);
                        return;
                    }
            }
            std::string names;
            for (size_t i = 0; i < EnumNames<T>::count; ++i)
                names += (i ? ", " : "") + std::string(EnumNames<T>::names[i]);
            at.Fail(field, "expected one of " + names + " or a number, got " + Detail::DescribeJson(value));
        }
        else
            at.Fail(field, "expected a number (this enum has no names), got " + Detail::DescribeJson(value));
    }
    else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>)
    {
        constexpr size_t N = sizeof(T) / sizeof(float);
        float v[N];
        Detail::LoadFloats(value, v, at, field, N == 2 ? "[x, y]" : (N == 3 ? "[x, y, z]" : "[x, y, z, w]"));
        for (size_t i = 0; i < N; ++i)
            out[static_cast<typename T::length_type>(i)] = v[i];
    }
    else if constexpr (std::is_same_v<T, Quat>)
    {
        float v[3];
        Detail::LoadFloats(value, v, at, field, "Euler angles [x, y, z] in degrees");
        out = Math::Euler(Vec3(v[0], v[1], v[2]));
    }
    else if constexpr (std::is_same_v<T, Color>)
    {
        if (value.is_string())
        {
            const std::optional<Color> parsed = Color::FromHex(value.get<std::string>());
            if (!parsed)
                at.Fail(field,
                        "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + Detail::DescribeJson(value));
            out = *parsed;
            return;
        }
        if (value.is_array() && value.size() == 3)
        {
            float v[3];
            Detail::LoadFloats(value, v, at, field, "a colour [r, g, b, a]");
            out = Color(v[0], v[1], v[2], 1.0f);
            return;
        }
        float v[4];
        Detail::LoadFloats(value, v, at, field, "a colour [r, g, b, a] or \"#rrggbb[aa]\"");
        out = Color(v[0], v[1], v[2], v[3]);
    }
    else if constexpr (Detail::IsRef<T>::value)
    {
        using Target = typename Detail::IsRef<T>::Target;
        static_assert(Detail::IsComplete<Target>,
                      "A Ref field's target type must be complete where the type is "
                      "registered: include its header in the registration .cpp");
        Object* target =
            Detail::LoadReference(value, at, field, Target::StaticType(),
                                  [](const Object* o) { return dynamic_cast<const Target*>(o) != nullptr; });
        out = Ref<Target>(dynamic_cast<Target*>(target));
    }
    else if constexpr (Detail::IsVector<T>::value)
    {
        using E = typename Detail::IsVector<T>::Element;
        if (!value.is_array())
            at.Fail(field, "expected a list, got " + Detail::DescribeJson(value));
        out.clear();
        out.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i)
        {
            E element{};
            Load(value[i], element, at, field + "[" + std::to_string(i) + "]");
            out.push_back(std::move(element));
        }
    }
    else if constexpr (Detail::IsOptional<T>::value)
    {
        if (value.is_null())
        {
            out.reset();
            return;
        }
        typename Detail::IsOptional<T>::Value inner{};
        Load(value, inner, at, field);
        out = std::move(inner);
    }
    else if constexpr (std::is_same_v<T, PersistentEvent>)
        Detail::LoadPersistentEvent(value, out, at, field);
    else if constexpr (Detail::IsRecord<T>)
    {
        if (!value.is_object())
            at.Fail(field, "expected an object, got " + Detail::DescribeJson(value));
        FieldLoader nested(value, at.Site(), at.Refs(), field + ".");
        nested.UseRanges(Detail::OwnFieldRanges<T>());
        out.VisitFields(nested);
        nested.WarnUnused();
    }
    else
        static_assert(Detail::AlwaysFalse<T>, "This field type cannot be read from asset files; give it a "
                                              "FieldCodec<T> specialisation or make it an ENGINE_RECORD");
}

template <class T> void Copy(const T& from, T& to, FieldCopier& copier)
{
    if constexpr (FieldCodec<T>::custom)
        FieldCodec<T>::Copy(from, to, copier);
    else if constexpr (Detail::IsPlainValue<T>)
        to = from;
    else if constexpr (Detail::IsRef<T>::value)
    {
        using Target = typename Detail::IsRef<T>::Target;
        to = Ref<Target>(dynamic_cast<Target*>(copier.Remap(static_cast<Object*>(from.Get()))));
    }
    else if constexpr (Detail::IsVector<T>::value)
    {
        using E = typename Detail::IsVector<T>::Element;
        to = from;
        if constexpr (!Detail::IsPlainValue<E>)
            for (size_t i = 0; i < from.size(); ++i)
                Copy(from[i], to[i], copier);
    }
    else if constexpr (Detail::IsOptional<T>::value)
    {
        to = from;
        if (from && to)
            Copy(*from, *to, copier);
    }
    else if constexpr (std::is_same_v<T, PersistentEvent>)
    {
        to = from;
        for (PersistentEvent::Call& call : to.PersistentCalls())
            call.target = Ref<Object>(copier.Remap(call.target.Get()));
    }
    else if constexpr (Detail::IsRecord<T>)
    {
        to = from;
        CopyFieldsPairwise(from, to, copier);
    }
    else
        static_assert(Detail::AlwaysFalse<T>, "This field type cannot be copied; give it a FieldCodec<T>");
}

template <class T> nlohmann::json Write(const T& value, FieldWriter& writer)
{
    using nlohmann::json;
    if constexpr (FieldCodec<T>::custom)
        return FieldCodec<T>::Write(value, writer);
    else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>)
        return json(value);
    else if constexpr (std::is_enum_v<T>)
    {
        const auto number = static_cast<std::underlying_type_t<T>>(value);
        if constexpr (EnumNames<T>::defined)
            if (number >= 0 && static_cast<size_t>(number) < EnumNames<T>::count)
                return json(std::string(EnumNames<T>::names[static_cast<size_t>(number)]));
        return json(number);
    }
    else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>)
    {
        json out = json::array();
        for (typename T::length_type i = 0; i < T::length(); ++i)
            out.push_back(value[i]);
        return out;
    }
    else if constexpr (std::is_same_v<T, Quat>)
    {
        const Vec3 euler = Math::EulerAngles(value);
        return json::array({euler.x, euler.y, euler.z});
    }
    else if constexpr (std::is_same_v<T, Color>)
        return json::array({value.r, value.g, value.b, value.a});
    else if constexpr (Detail::IsRef<T>::value)
        return writer.RefTo(value.Get());
    else if constexpr (Detail::IsVector<T>::value)
    {
        using E = typename Detail::IsVector<T>::Element;
        json out = json::array();
        for (size_t i = 0; i < value.size(); ++i)
            out.push_back(Write(static_cast<const E&>(value[i]), writer));
        return out;
    }
    else if constexpr (Detail::IsOptional<T>::value)
        return value ? Write(*value, writer) : json(nullptr);
    else if constexpr (std::is_same_v<T, PersistentEvent>)
    {
        json out = json::array();
        for (const PersistentEvent::Call& call : value.PersistentCalls())
        {
            json entry = {{"target", writer.RefTo(call.target.Get())}, {"method", call.method}};
            switch (call.argument.kind)
            {
            case MethodArgument::Kind::Int:
                entry["int"] = call.argument.intValue;
                break;
            case MethodArgument::Kind::Float:
                entry["float"] = call.argument.floatValue;
                break;
            case MethodArgument::Kind::String:
                entry["string"] = call.argument.stringValue;
                break;
            case MethodArgument::Kind::Bool:
                entry["bool"] = call.argument.boolValue;
                break;
            case MethodArgument::Kind::None:
                break;
            }
            out.push_back(std::move(entry));
        }
        return out;
    }
    else if constexpr (Detail::IsRecord<T>)
    {
        json out = json::object();
        FieldWriter nested = writer.Nested(out);
        value.VisitFields(nested);
        return out;
    }
    else
        static_assert(Detail::AlwaysFalse<T>, "This field type cannot be written; give it a FieldCodec<T>");
}
} // namespace Codec

template <class F> void FieldLoader::operator()(const char* name, F& field)
{
    auto it = m_values.find(name);
    if (it == m_values.end())
        return;
    m_used.emplace_back(name);
    Codec::Load(*it, field, *this, m_prefix + name);
    if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>)
        if (const FieldRange* range = RangeOf(name))
            Detail::ClampToRange(field, *range, *this, m_prefix + name);
}

template <class F> void FieldWriter::operator()(const char* name, const F& field)
{
    m_out[name] = Codec::Write(field, *this);
}
} // namespace Engine
