#pragma once
#include <cstddef>
#include <string_view>

namespace Engine
{
// The names asset files may use for the values of an enum, in value order from 0. An enum without
// names is read from numbers only; numbers are always accepted.
template <class E> struct EnumNames
{
    static constexpr bool defined = false;
};
} // namespace Engine

// Names the values 0, 1, 2, ... of an enum for asset files. Use it at global scope, after the enum,
// with the enum's full name: ENGINE_ENUM_NAMES(Engine::CanvasScaler::ScreenMatchMode, "Match", "Expand").
#define ENGINE_ENUM_NAMES(Enum, ...)                                                                         \
    namespace Engine                                                                                         \
    {                                                                                                        \
    template <> struct EnumNames<Enum>                                                                       \
    {                                                                                                        \
        static constexpr bool defined = true;                                                                \
        static constexpr std::string_view names[] = {__VA_ARGS__};                                           \
        static constexpr std::size_t count = sizeof(names) / sizeof(names[0]);                               \
    };                                                                                                       \
    }
