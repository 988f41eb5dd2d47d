/*
 * Validates numbers and throws ArgumentError, naming the field, the rule and the value, when one
 * breaks its rule. Single values come back unchanged, so a check can wrap a value where it is
 * used. Values with several components are first tested with plain comparisons; only a failing
 * component gets its full name built and goes to the scalar check, which does the throwing.
 * Passing values therefore cost no string work.
 */
#include "engine/core/Checks.h"

#include "engine/core/Errors.h"

#include <charconv>
#include <cmath>

namespace Engine::Checks
{
namespace
{
[[noreturn]] void Refuse(std::string_view field, const std::string& rule, const std::string& got)
{
    throw ArgumentError(std::string(field) + " must be " + rule + " (got " + got + ")");
}

// Kept generic so that a float is printed as a float: 0.1f gives "0.1", while widened to double it
// would give "0.10000000149011612".
template <class F> std::string DescribeNumber(F value)
{
    if (std::isnan(value))
        return "nan"; // whatever its sign bit says
    char text[32];
    // to_chars writes the shortest text that reads back as the same value, at most 24 characters
    // for a double, and adds no terminator, hence the end pointer.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

const char* const COMPONENT_NAMES[] = {".x", ".y", ".z", ".w"};
// The order must match the list that Finite(Quat) passes, w first, or an error would name the
// wrong component.
const char* const QUAT_COMPONENT_NAMES[] = {".w", ".x", ".y", ".z"};
const char* const COLOR_COMPONENT_NAMES[] = {".r", ".g", ".b", ".a"};
const char* const RECT_COMPONENT_NAMES[] = {".x", ".y", ".width", ".height"};

// Checks each of four named components.
void FiniteComponents(const float (&components)[4], const char* const (&names)[4], std::string_view field)
{
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(components[i]))
            Finite(components[i], std::string(field) + names[i]);
}

template <glm::length_t N> glm::vec<N, float> FiniteVector(glm::vec<N, float> value, std::string_view field)
{
    // The first bad component is the one reported: (1, nan, 2) for "scale" throws "scale.y must be
    // a finite number (got nan)".
    for (glm::length_t i = 0; i < N; ++i)
        if (!std::isfinite(value[i]))
            Finite(value[i], std::string(field) + COMPONENT_NAMES[i]);
    return value;
}

template <glm::length_t N>
glm::vec<N, float> AtLeastVector(glm::vec<N, float> value, float low, std::string_view field)
{
    // Keep this test the same as the one in the scalar AtLeast. A component refused only here
    // would be passed on, accepted there and slip through.
    for (glm::length_t i = 0; i < N; ++i)
        if (!(value[i] >= low) || !std::isfinite(value[i]))
            AtLeast(value[i], low, std::string(field) + COMPONENT_NAMES[i]);
    return value;
}
} // namespace

std::string Describe(float value)
{
    return DescribeNumber(value);
}

std::string Describe(double value)
{
    return DescribeNumber(value);
}

float Finite(float value, std::string_view field)
{
    if (!std::isfinite(value))
        Refuse(field, "a finite number", Describe(value));
    return value;
}

Vec2 Finite(Vec2 value, std::string_view field)
{
    return FiniteVector(value, field);
}

Vec3 Finite(Vec3 value, std::string_view field)
{
    return FiniteVector(value, field);
}

Vec4 Finite(Vec4 value, std::string_view field)
{
    return FiniteVector(value, field);
}

Quat Finite(Quat value, std::string_view field)
{
    FiniteComponents({value.w, value.x, value.y, value.z}, QUAT_COMPONENT_NAMES, field);
    return value;
}

Color Finite(Color value, std::string_view field)
{
    FiniteComponents({value.r, value.g, value.b, value.a}, COLOR_COMPONENT_NAMES, field);
    return value;
}

Rect Finite(Rect value, std::string_view field)
{
    FiniteComponents({value.x, value.y, value.width, value.height}, RECT_COMPONENT_NAMES, field);
    return value;
}

void Finite(const std::vector<Vec3>& values, std::string_view field)
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        const Vec3& v = values[i];
        // The index goes into the field name and the Vec3 check adds the component, giving names
        // such as "points[2].y". An empty list passes.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            Finite(v, std::string(field) + "[" + std::to_string(i) + "]");
    }
}

float Above(float value, float low, std::string_view field)
{
    // Written so that NaN fails too.
    if (!(value > low) || !std::isfinite(value))
        Refuse(field, "a finite number above " + Describe(low), Describe(value));
    return value;
}

float AtLeast(float value, float low, std::string_view field)
{
    // The limit itself passes. The negated comparison catches NaN, and isfinite catches positive
    // infinity, which is above any finite limit.
    if (!(value >= low) || !std::isfinite(value))
        Refuse(field, "a finite number of at least " + Describe(low), Describe(value));
    return value;
}

Vec2 AtLeast(Vec2 value, float low, std::string_view field)
{
    return AtLeastVector(value, low, field);
}

Vec3 AtLeast(Vec3 value, float low, std::string_view field)
{
    return AtLeastVector(value, low, field);
}

float Between(float value, float low, float high, std::string_view field)
{
    // Both ends are excluded: with limits 0 and 1, 0.5 passes but 0 and 1 are refused.
    if (!(value > low && value < high) || !std::isfinite(value))
        Refuse(field, "a finite number above " + Describe(low) + " and below " + Describe(high),
               Describe(value));
    return value;
}

int32_t InRange(int32_t value, int32_t low, int32_t high, std::string_view field)
{
    // Both ends are included, unlike Between: from 0 to 3, both 0 and 3 pass and 4 is refused.
    // With low above high, every value is refused.
    if (value < low || value > high)
        Refuse(field, "a whole number from " + Describe(low) + " to " + Describe(high), Describe(value));
    return value;
}
} // namespace Engine::Checks
