#pragma once
// Fills a reflected type's TypeInfo: factory, field loading, copying and writing, bound methods.
// Heavy (nlohmann/json.hpp through the codecs): include it only in the registration .cpp files
// (each folder's *Types.cpp: EngineTypes.cpp, CoreTypes.cpp, GameTypes.cpp, ...) and in engine .cpp files.
#include "engine/assets/FieldCodecs.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

namespace Engine
{
// Whether the registry may create the type by name. Auto: when it is default-constructible and not
// abstract. No: for base classes that files never name as a component to add.
enum class Creatable
{
    Auto,
    No,
};

namespace Detail
{
template <class T> constexpr bool DeclaresOwnFields()
{
    if constexpr (requires { typename T::FieldsDeclaredBy; })
        return std::is_same_v<typename T::FieldsDeclaredBy, T>;
    else
        return false;
}

template <class T> constexpr bool DeclaresOwnMethods()
{
    if constexpr (requires { typename T::MethodsDeclaredBy; })
        return std::is_same_v<typename T::MethodsDeclaredBy, T>;
    else
        return false;
}

// A base that has its own ENGINE_TYPE (Engine::Object has a hand-written TypeInfo and no fields).
template <class T> constexpr bool HasOwnTypeMacro()
{
    if constexpr (requires { typename T::ThisType; })
        return std::is_same_v<typename T::ThisType, T>;
    else
        return false;
}

template <class M> struct MethodTraits;
template <class R, class C, class... A> struct MethodTraits<R (C::*)(A...)>
{
    using Args = std::tuple<A...>;
};
template <class R, class C, class... A> struct MethodTraits<R (C::*)(A...) const>
{
    using Args = std::tuple<A...>;
};
template <class R, class C, class... A> struct MethodTraits<R (C::*)(A...) noexcept>
{
    using Args = std::tuple<A...>;
};
template <class R, class C, class... A> struct MethodTraits<R (C::*)(A...) const noexcept>
{
    using Args = std::tuple<A...>;
};

// The bound argument as the method's parameter type; a call set up with another kind of argument
// converts where that has an obvious meaning (int <-> float, bool <-> int) and gives zero otherwise.
template <class A> A ArgumentAs(const MethodArgument& argument)
{
    using Kind = MethodArgument::Kind;
    if constexpr (std::is_same_v<A, int32_t>)
        return argument.kind == Kind::Float  ? static_cast<int32_t>(argument.floatValue)
               : argument.kind == Kind::Bool ? (argument.boolValue ? 1 : 0)
                                             : argument.intValue;
    else if constexpr (std::is_same_v<A, float>)
        return argument.kind == Kind::Int    ? static_cast<float>(argument.intValue)
               : argument.kind == Kind::Bool ? (argument.boolValue ? 1.0f : 0.0f)
                                             : argument.floatValue;
    else if constexpr (std::is_same_v<A, bool>)
        return argument.kind == Kind::Int     ? argument.intValue != 0
               : argument.kind == Kind::Float ? argument.floatValue != 0.0f
                                              : argument.boolValue;
    else
        return argument.stringValue;
}

template <class T, class M> TypeInfo::Invoker MakeInvoker(M method)
{
    using Args = typename MethodTraits<M>::Args;
    static_assert(std::tuple_size_v<Args> <= 1,
                  "ENGINE_METHODS: a bound method takes no argument or one int32_t, float, bool or string");
    if constexpr (std::tuple_size_v<Args> == 0)
        return [method](Object& target, const MethodArgument&) { (static_cast<T&>(target).*method)(); };
    else
    {
        using A = std::remove_cvref_t<std::tuple_element_t<0, Args>>;
        static_assert(
            std::is_same_v<A, int32_t> || std::is_same_v<A, float> || std::is_same_v<A, bool> ||
                std::is_same_v<A, std::string>,
            "ENGINE_METHODS: a bound method takes no argument or one int32_t, float, bool or string");
        return [method](Object& target, const MethodArgument& argument)
        { (static_cast<T&>(target).*method)(ArgumentAs<A>(argument)); };
    }
}

// Each level of the class chain handles the fields it declares; the base's table runs first.
template <class T> void LoadFieldsOf(Object& target, FieldLoader& loader)
{
    T::Super::StaticType().LoadFields(target, loader);
    if constexpr (DeclaresOwnFields<T>())
    {
        loader.UseRanges(OwnFieldRanges<T>());
        static_cast<T&>(target).VisitFields(loader);
    }
}

template <class T> void CopyFieldsOf(const Object& source, Object& target, FieldCopier& copier)
{
    T::Super::StaticType().CopyFields(source, target, copier);
    if constexpr (DeclaresOwnFields<T>())
        Codec::CopyFieldsPairwise(static_cast<const T&>(source), static_cast<T&>(target), copier);
}

template <class T> void WriteFieldsOf(const Object& source, FieldWriter& writer)
{
    T::Super::StaticType().WriteFields(source, writer);
    if constexpr (DeclaresOwnFields<T>())
        static_cast<const T&>(source).VisitFields(writer);
}
} // namespace Detail

// Registers T (and, first, every base with its own ENGINE_TYPE). Calling it again changes nothing,
// except that Creatable::No removes a factory an earlier implicit registration of a base gave it.
template <class T> void RegisterType(Creatable creatable = Creatable::Auto)
{
    static_assert(std::is_base_of_v<Object, T>, "RegisterType: T must be an Engine::Object");
    static_assert(Detail::HasOwnTypeMacro<T>(), "RegisterType: T needs its own ENGINE_TYPE(...)");
    TypeInfo& info = T::StaticType();
    if (info.IsRegistered())
    {
        if (creatable == Creatable::No)
            info.m_factory = nullptr;
        return;
    }
    using Super = typename T::Super;
    if constexpr (Detail::HasOwnTypeMacro<Super>())
        RegisterType<Super>();

    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        if (creatable == Creatable::Auto)
            info.m_factory = []() -> Object* { return new T(); };
    info.m_load = &Detail::LoadFieldsOf<T>;
    info.m_copy = &Detail::CopyFieldsOf<T>;
    info.m_write = &Detail::WriteFieldsOf<T>;
    if constexpr (Detail::DeclaresOwnMethods<T>())
        T::VisitMethods([&info](const char* name, auto method)
                        { info.m_methods[name] = Detail::MakeInvoker<T>(method); });
    TypeInfo::AddToRegistry(info);
}
} // namespace Engine
