#pragma once
#include <optional>
#include <string_view>

namespace Engine
{
// Linear RGBA colour with components nominally 0..1 (arithmetic does not clamp, so HDR values survive).
struct Color
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // All four channels, t clamped to 0..1.
    static constexpr Color Lerp(const Color& from, const Color& to, float t)
    {
        return LerpUnclamped(from, to, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t)
    {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }

    // Hue, saturation and value all in 0..1 (hue 0 and 1 are both red). Alpha is not involved.
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // Opaque colour from hue (wraps), saturation and value; with hdr false the result is clamped to 0..1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    // "#rrggbb", "#rrggbbaa", "#rgb" or "#rgba", either case. None for anything else (no '#', bad digits,
    // other lengths), so callers can fall back to their default colour.
    static std::optional<Color> FromHex(std::string_view text);

    friend constexpr bool operator==(const Color&, const Color&) = default;
    friend constexpr Color operator+(const Color& x, const Color& y)
    {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(const Color& x, const Color& y)
    {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Component-wise: tinting.
    friend constexpr Color operator*(const Color& x, const Color& y)
    {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
    friend constexpr Color operator*(float k, const Color& c) { return c * k; }
    friend constexpr Color operator/(const Color& c, float k) { return {c.r / k, c.g / k, c.b / k, c.a / k}; }
};
} // namespace Engine
