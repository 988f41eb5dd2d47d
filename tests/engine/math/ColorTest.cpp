/*
 * Checks colour blending, the conversion between HSV and RGB in both directions, and the parsing
 * of hex colour text. The conversions and the parser run through tables of inputs and expected
 * colours, and results are compared channel by channel within a tolerance, except where clamping
 * must give an end colour exactly.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
using Engine::Color;

::testing::AssertionResult Near(const Color& actual, const Color& expected, float tolerance = 1e-5f)
{
    // Each channel must be within the tolerance. A NaN fails the comparison and so counts as
    // different.
    if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
        std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << ") is not ("
           << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a << ")";
}
} // namespace

TEST(Color, LerpClampsButLerpUnclampedDoesNot)
{
    const Color from(0, 0, 0, 0);
    const Color to(1, 0.5f, 0.25f, 1);
    EXPECT_TRUE(Near(Color::Lerp(from, to, 0.5f), Color(0.5f, 0.25f, 0.125f, 0.5f)));
    EXPECT_EQ(Color::Lerp(from, to, 2.0f), to);
    EXPECT_EQ(Color::Lerp(from, to, -1.0f), from);
    // Past the end the channels keep growing and are not cut to 1: green goes 0, 0.5, 1.
    EXPECT_TRUE(Near(Color::LerpUnclamped(from, to, 2.0f), Color(2, 1, 0.5f, 2)));
}

TEST(Color, HSVConversionsAgree)
{
    struct Case
    {
        float h, s, v;
        Color rgb;
    };
    // Hue is a fraction of a full turn. In the 300 degree row the largest channel is the value 0.8
    // and the smallest is 0.8 * (1 - 0.5) = 0.4. Grey and black have no hue of their own and must
    // come back as hue 0 and saturation 0.
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, {1, 0, 0}},
        {1.0f / 3.0f, 1.0f, 1.0f, {0, 1, 0}},
        {2.0f / 3.0f, 1.0f, 1.0f, {0, 0, 1}},
        {30.0f / 360.0f, 1.0f, 1.0f, {1, 0.5f, 0}},
        {300.0f / 360.0f, 0.5f, 0.8f, {0.8f, 0.4f, 0.8f}},
        {0.0f, 0.0f, 0.5f, {0.5f, 0.5f, 0.5f}},
        {0.0f, 0.0f, 0.0f, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Near(Color::HSVToRGB(c.h, c.s, c.v), c.rgb)) << c.h << " " << c.s << " " << c.v;
        // Starts outside the valid range, so an output that is never written fails the checks.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.h;
        EXPECT_NEAR(s, c.s, 1e-5f) << c.h;
        EXPECT_NEAR(v, c.v, 1e-5f) << c.h;
    }
    // Hue wraps; without hdr the value is clamped.
    EXPECT_TRUE(Near(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color(1, 0, 0)));
    // Two whole turns are dropped, which leaves one third, or green.
    EXPECT_TRUE(Near(Color::HSVToRGB(1.0f / 3.0f + 2.0f, 1.0f, 1.0f), Color(0, 1, 0)));
    EXPECT_TRUE(Near(Color::HSVToRGB(0.0f, 0.0f, 2.0f), Color(2, 2, 2)));
    EXPECT_TRUE(Near(Color::HSVToRGB(0.0f, 0.0f, 2.0f, false), Color(1, 1, 1)));
}

TEST(Color, FromHexReadsTheHtmlForms)
{
    struct Case
    {
        const char* text;
        std::optional<Color> expected;
    };
    // Short forms double each digit, so 8 becomes 88, which is 136. Without alpha digits the
    // colour is opaque. Four digits are read as one each for red, green, blue and alpha, so
    // "#ff80" is valid and fully transparent.
    const Case cases[] = {
        {"#ff8000", Color(1, 128 / 255.0f, 0, 1)},
        {"#FF800080", Color(1, 128 / 255.0f, 0, 128 / 255.0f)},
        {"#f80", Color(1, 136 / 255.0f, 0, 1)},
        {"#f808", Color(1, 136 / 255.0f, 0, 136 / 255.0f)},
        {"#000000", Color(0, 0, 0, 1)},
        {"ff8000", std::nullopt}, // no '#'
        {"#ff80", Color(1, 1, 136 / 255.0f, 0)},
        {"#ff800", std::nullopt}, // five digits
        {"#gg0000", std::nullopt},
        {"#ff8000ff00", std::nullopt},
        {"#", std::nullopt},
        {"", std::nullopt},
        {"#ff 000", std::nullopt},
    };
    for (const Case& c : cases)
    {
        const std::optional<Color> parsed = Color::FromHex(c.text);
        // Must end the test on a mismatch, since both optionals are dereferenced below once parsed
        // has a value.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << '"' << c.text << '"';
        if (parsed)
        {
            EXPECT_TRUE(Near(*parsed, *c.expected)) << c.text;
        }
    }
}
