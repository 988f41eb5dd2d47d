#pragma once
// The checks the engine's setters run on the numbers they are given, so that every refusal reads the
// same: "Rigidbody.mass must be a finite number above 0 (got nan)". Each check returns the value when
// it passes and throws Engine::ArgumentError naming `field` when it does not; a vector's components
// are named "field.x", "field.y", ... and a list's elements "field[3]".
#include "engine/math/Color.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine::Checks
{
float Finite(float value, std::string_view field);
Vec2 Finite(Vec2 value, std::string_view field);
Vec3 Finite(Vec3 value, std::string_view field);
Vec4 Finite(Vec4 value, std::string_view field);
Quat Finite(Quat value, std::string_view field);
Color Finite(Color value, std::string_view field);
Rect Finite(Rect value, std::string_view field);
void Finite(const std::vector<Vec3>& values, std::string_view field);

// low < value
float Above(float value, float low, std::string_view field);
// low <= value
float AtLeast(float value, float low, std::string_view field);
Vec2 AtLeast(Vec2 value, float low, std::string_view field);
Vec3 AtLeast(Vec3 value, float low, std::string_view field);
// low < value < high
float Between(float value, float low, float high, std::string_view field);
// low <= value <= high
int32_t InRange(int32_t value, int32_t low, int32_t high, std::string_view field);

// A number as the messages write it: the shortest text that reads back as the same value of its type
// ("0.1" for 0.1f), "nan", "inf", "-inf".
std::string Describe(float value);
std::string Describe(double value);
template <class I>
requires std::is_integral_v<I> std::string Describe(I value)
{
    return std::to_string(value);
}
} // namespace Engine::Checks
