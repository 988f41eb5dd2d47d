/*
 * Converts colours between RGB and hue, saturation, value, and parses hex text into a colour. Hue
 * is handled as six sectors of a circle, each a sixth of the 0..1 range, in both directions.
 */
#include "engine/math/Color.h"

#include "engine/core/Utf8.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
// The largest channel picks the base sector and the other two give the offset in it. (1, 0.5, 0)
// has delta 1 and sector 0.5, so h is about 0.083.
void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v)
{
    const float max = std::max({rgb.r, rgb.g, rgb.b});
    const float min = std::min({rgb.r, rgb.g, rgb.b});
    const float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue; leaving here also avoids dividing by a zero delta.
    if (delta <= 0.0f)
    {
        h = 0.0f;
        return;
    }
    float sector;
    if (max == rgb.r)
        sector = (rgb.g - rgb.b) / delta;
    else if (max == rgb.g)
        sector = (rgb.b - rgb.r) / delta + 2.0f;
    else
        sector = (rgb.r - rgb.g) / delta + 4.0f;
    h = sector / 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, which becomes 0.917.
    if (h < 0.0f)
        h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr)
{
    Color c(v, v, v, 1.0f);
    if (s > 0.0f)
    {
        // Dropping the whole part wraps the hue: 1.25 and -0.75 both act as 0.25, giving h6 = 1.5,
        // sector 1 and f = 0.5.
        const float h6 = (h - std::floor(h)) * 6.0f;
        const float sector = std::floor(h6);
        const float f = h6 - sector;
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        // A tiny negative hue can round h6 up to exactly 6; the remainder sends it to sector 0,
        // red.
        switch (static_cast<int>(sector) % 6)
        {
        case 0:
            c = {v, t, p};
            break;
        case 1:
            c = {q, v, p};
            break;
        case 2:
            c = {p, v, t};
            break;
        case 3:
            c = {p, q, v};
            break;
        case 4:
            c = {t, p, v};
            break;
        default:
            c = {v, p, q};
            break;
        }
    }
    if (!hdr)
    {
        c.r = std::clamp(c.r, 0.0f, 1.0f);
        c.g = std::clamp(c.g, 0.0f, 1.0f);
        c.b = std::clamp(c.b, 0.0f, 1.0f);
    }
    return c;
}

std::optional<Color> Color::FromHex(std::string_view text)
{
    if (text.empty() || text.front() != '#')
        return std::nullopt;
    const std::string_view digits = text.substr(1);
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8)
        return std::nullopt;

    const bool shortForm = n <= 4;
    const size_t channels = shortForm ? n : n / 2;
    // Alpha stays 1 when the text has only three channels.
    float values[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < channels; ++i)
    {
        int value;
        if (shortForm)
        {
            value = HexDigitValue(digits[i]);
            if (value < 0)
                return std::nullopt;
            value *= 17; // "#f80" is "#ff8800"
        }
        else
        {
            const int hi = HexDigitValue(digits[2 * i]);
            const int lo = HexDigitValue(digits[2 * i + 1]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            value = hi * 16 + lo;
        }
        values[i] = static_cast<float>(value) / 255.0f;
    }
    return Color(values[0], values[1], values[2], values[3]);
}
} // namespace Engine
