#pragma once
#include "engine/core/Preprocessor.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace Engine
{
class Object;
class Behaviour;
class FieldLoader;
class FieldCopier;
class FieldWriter;

// The argument of a bound method call (a button's on-click entry, an animation event).
struct MethodArgument
{
    enum class Kind
    {
        None,
        Int,
        Float,
        String,
        Bool
    };
    Kind kind = Kind::None;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    bool boolValue = false;
};

// The numbers a designer-set field may hold, both ends included (ENGINE_FIELD_RANGES). The object-file
// loader clamps a value outside them into the range and says so.
struct FieldRange
{
    const char* field;
    double min;
    double max;
};

// What the engine knows of a reflected class: its full C++ name, its base, how to create it, how to
// load and copy its designer-set fields and which methods asset files may bind. Filled once by
// Engine::RegisterType<T>() (engine/core/TypeRegistration.h).
class TypeInfo
{
public:
    using Factory = Object* (*)();
    using Invoker = std::function<void(Object&, const MethodArgument&)>;

    // Frame-loop hooks a behaviour type overrides; the loop calls only those.
    enum HookBits : uint32_t
    {
        HOOK_FIXED_UPDATE = 1,
        HOOK_UPDATE = 2,
        HOOK_LATE_UPDATE = 4,
        HOOK_ALL = 7,
    };

    TypeInfo(const char* name, const TypeInfo* base, const std::type_info* cppType = nullptr,
             uint32_t hookMask = HOOK_ALL)
        : m_name(name), m_base(base), m_cppType(cppType), m_hookMask(hookMask)
    {
    }
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& Name() const { return m_name; }
    const TypeInfo* Base() const { return m_base; }
    // The hooks to call for an object of this dynamic type. A class without its own ENGINE_TYPE
    // reports its base's TypeInfo, so for it every hook is called.
    uint32_t HookMaskFor(const std::type_info& dynamicType) const
    {
        return m_cppType && *m_cppType == dynamicType ? m_hookMask : HOOK_ALL;
    }
    bool IsA(const TypeInfo& other) const;
    bool IsRegistered() const { return m_registered; }

    // Creates a detached instance; throws InvalidOperationError for abstract or unregistered types.
    Object* Create() const;

    void LoadFields(Object& target, FieldLoader& loader) const;
    void CopyFields(const Object& source, Object& target, FieldCopier& copier) const;
    void WriteFields(const Object& source, FieldWriter& writer) const;

    // A method bound by name, searched up the base chain; none when no class of the chain has it.
    const Invoker* FindMethod(std::string_view name) const;

    // The registry of every registered type by full name.
    static const TypeInfo* Find(std::string_view name);

    // Filled by RegisterType<T>().
    Factory m_factory = nullptr;
    void (*m_load)(Object&, FieldLoader&) = nullptr;
    void (*m_copy)(const Object&, Object&, FieldCopier&) = nullptr;
    void (*m_write)(const Object&, FieldWriter&) = nullptr;
    std::unordered_map<std::string, Invoker> m_methods;
    bool m_registered = false;
    static void AddToRegistry(TypeInfo& info);

private:
    std::string m_name;
    const TypeInfo* m_base;
    const std::type_info* m_cppType;
    uint32_t m_hookMask;
};

namespace Detail
{
template <class Declared> constexpr bool OverridesHook()
{
    return !std::is_same_v<Declared, void (::Engine::Behaviour::*)()>;
}

template <class Field> constexpr FieldRange MakeFieldRange(const char* field, double min, double max)
{
    static_assert(std::is_arithmetic_v<Field> && !std::is_same_v<Field, bool>,
                  "ENGINE_FIELD_RANGES: only number fields carry a range");
    // The table is constexpr, so reaching this throw fails the build.
    if (!(min <= max))
        throw "ENGINE_FIELD_RANGES: the minimum is above the maximum";
    return {field, min, max};
}
} // namespace Detail
} // namespace Engine

// Declares a reflected class. Put it first in the class body; name the class with its namespaces
// (ENGINE_TYPE(PXCore::Bootstrap, PXCore::Utils::BaseBehaviour)) so the registry knows its full name.
#define ENGINE_TYPE(Class, ...)                                                                              \
public:                                                                                                      \
    using ThisType = Class;                                                                                  \
    using Super = __VA_ARGS__;                                                                               \
    static ::Engine::TypeInfo& StaticType()                                                                  \
    {                                                                                                        \
        static ::Engine::TypeInfo info(#Class, &Super::StaticType(), &typeid(Class),                         \
                                       EngineHookMask<Class>());                                             \
        return info;                                                                                         \
    }                                                                                                        \
    template <class T> static constexpr uint32_t EngineHookMask()                                            \
    {                                                                                                        \
        uint32_t mask = 0;                                                                                   \
        if constexpr (requires { &T::FixedUpdate; })                                                         \
            if constexpr (::Engine::Detail::OverridesHook<decltype(&T::FixedUpdate)>())                      \
                mask |= ::Engine::TypeInfo::HOOK_FIXED_UPDATE;                                               \
        if constexpr (requires { &T::Update; })                                                              \
            if constexpr (::Engine::Detail::OverridesHook<decltype(&T::Update)>())                           \
                mask |= ::Engine::TypeInfo::HOOK_UPDATE;                                                     \
        if constexpr (requires { &T::LateUpdate; })                                                          \
            if constexpr (::Engine::Detail::OverridesHook<decltype(&T::LateUpdate)>())                       \
                mask |= ::Engine::TypeInfo::HOOK_LATE_UPDATE;                                                \
        return mask;                                                                                         \
    }                                                                                                        \
    const ::Engine::TypeInfo& GetType() const override                                                       \
    {                                                                                                        \
        return StaticType();                                                                                 \
    }                                                                                                        \
                                                                                                             \
private:

// A reflected plain record (no Object base): fields only, loaded and copied by value.
#define ENGINE_RECORD(Class)                                                                                 \
public:                                                                                                      \
    using ThisType = Class;                                                                                  \
                                                                                                             \
private:

#define ENGINE_FIELD_ENTRY_(field) visitor(#field, field);
#define ENGINE_CONST_FIELD_ENTRY_(field) visitor(#field, field);

// The fields asset files may set. Put it at the end of the class body (it leaves the access private).
#define ENGINE_FIELDS(...)                                                                                   \
public:                                                                                                      \
    using FieldsDeclaredBy = ThisType;                                                                       \
    template <class Visitor> void VisitFields(Visitor&& visitor)                                             \
    {                                                                                                        \
        ENGINE_PP_FOR_EACH(ENGINE_FIELD_ENTRY_, __VA_ARGS__)                                                 \
    }                                                                                                        \
    template <class Visitor> void VisitFields(Visitor&& visitor) const                                       \
    {                                                                                                        \
        ENGINE_PP_FOR_EACH(ENGINE_CONST_FIELD_ENTRY_, __VA_ARGS__)                                           \
    }                                                                                                        \
                                                                                                             \
private:

#define ENGINE_FIELD_RANGE_ENTRY_(entry) ENGINE_FIELD_RANGE_ENTRY_I_ entry
#define ENGINE_FIELD_RANGE_ENTRY_I_(field, min, max)                                                         \
    ::Engine::Detail::MakeFieldRange<decltype(ThisType::field)>(#field, min, max),

// The ranges of number fields, each as (field, min, max) with both ends included:
// ENGINE_FIELD_RANGES((m_volume, 0, 1), (m_pitch, 0, MAX_PITCH)). Put it after ENGINE_FIELDS; the loader
// clamps a file's value into the range with a warning naming the file, the object and the field.
#define ENGINE_FIELD_RANGES(...)                                                                             \
public:                                                                                                      \
    using FieldRangesDeclaredBy = ThisType;                                                                  \
    static std::span<const ::Engine::FieldRange> FieldRanges()                                               \
    {                                                                                                        \
        static constexpr ::Engine::FieldRange ranges[] = {                                                   \
            ENGINE_PP_FOR_EACH(ENGINE_FIELD_RANGE_ENTRY_, __VA_ARGS__)};                                     \
        return ranges;                                                                                       \
    }                                                                                                        \
                                                                                                             \
private:

#define ENGINE_METHOD_ENTRY_(method) visitor(#method, &ThisType::method);

// The methods buttons and animation events may call by name. Put it at the end of the class body.
#define ENGINE_METHODS(...)                                                                                  \
public:                                                                                                      \
    using MethodsDeclaredBy = ThisType;                                                                      \
    template <class Visitor> static void VisitMethods(Visitor&& visitor)                                     \
    {                                                                                                        \
        ENGINE_PP_FOR_EACH(ENGINE_METHOD_ENTRY_, __VA_ARGS__)                                                \
    }                                                                                                        \
                                                                                                             \
private:
