/*
 * Checks each easing function against a second, double-precision formula at points chosen to reach
 * the branches, and checks that looking a function up by its type number gives the same values.
 * Reference holds the second formulas and OutBounce serves its three bounce cases. The remaining
 * tests cover what the comparison leaves out: numbers outside the table, exact end values, inputs
 * outside 0 to 1, and easings made from a designer curve.
 */
#include "gameplay/motion/PXEase.h"

#include "engine/animation/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using PXGameplay::PXEase;
using Type = PXEase::Type;

// The curves written out again, independently and in double precision, straight from their
// definitions; the float implementation must agree to single-precision error.
constexpr double PI = 3.14159265358979323846;
// Four parabolas that meet at a height of 1. At x = 1/d the first gives 7.5625 / 7.5625 = 1 and
// the second 0.25 + 0.75 = 1, so the strict comparisons change which branch runs but not the
// value. The added constants are the low points of the later arcs: 0.75, 0.9375 and 0.984375.
double OutBounce(double x)
{
    const double n = 7.5625, d = 2.75;
    if (x < 1 / d)
        return n * x * x;
    if (x < 2 / d)
        return n * (x - 1.5 / d) * (x - 1.5 / d) + 0.75;
    if (x < 2.5 / d)
        return n * (x - 2.25 / d) * (x - 2.25 / d) + 0.9375;
    return n * (x - 2.625 / d) * (x - 2.625 / d) + 0.984375;
}
// Meant for x from 0 to 1 only: outside it the circular cases take the root of a negative number.
// The float inputs of the test widen to double exactly, so both sides evaluate the same x and
// differ by calculation error alone.
double Reference(Type type, double x)
{
    const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1;
    const double c4 = 2 * PI / 3, c5 = 2 * PI / 4.5;
    switch (type)
    {
    case Type::LINEAR:
        return x;
    case Type::IN_SINE:
        return 1 - std::cos(x * PI / 2);
    case Type::OUT_SINE:
        return std::sin(x * PI / 2);
    case Type::IN_OUT_SINE:
        return -(std::cos(PI * x) - 1) / 2;
    case Type::IN_BACK:
        return c3 * x * x * x - c1 * x * x;
    case Type::OUT_BACK:
        return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2);
    case Type::IN_OUT_BACK:
        // The two halves of an in-out curve have to meet at 0.5. Here the upper one gives (1 *
        // (-(c2 + 1) + c2) + 2) / 2 = 0.5 at the split.
        return x < 0.5 ? std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2) / 2
                       : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
    case Type::IN_QUAD:
        return x * x;
    case Type::OUT_QUAD:
        return 1 - (1 - x) * (1 - x);
    case Type::IN_OUT_QUAD:
        return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2;
    case Type::IN_CUBIC:
        return x * x * x;
    case Type::OUT_CUBIC:
        return 1 - std::pow(1 - x, 3);
    case Type::IN_OUT_CUBIC:
        return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2;
    case Type::IN_QUART:
        return std::pow(x, 4);
    case Type::OUT_QUART:
        return 1 - std::pow(1 - x, 4);
    case Type::IN_OUT_QUART:
        return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2;
    case Type::IN_QUINT:
        return std::pow(x, 5);
    case Type::OUT_QUINT:
        return 1 - std::pow(1 - x, 5);
    case Type::IN_OUT_QUINT:
        return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2;
    case Type::IN_EXPO:
        // Without the special case the curve would start at 2^-10, about 0.001, instead of 0.
        return x == 0 ? 0 : std::pow(2, 10 * x - 10);
    case Type::OUT_EXPO:
        return x == 1 ? 1 : 1 - std::pow(2, -10 * x);
    case Type::IN_OUT_EXPO:
        return x == 0    ? 0
               : x == 1  ? 1
               : x < 0.5 ? std::pow(2, 20 * x - 10) / 2
                         : (2 - std::pow(2, -20 * x + 10)) / 2;
    case Type::IN_CIRC:
        return 1 - std::sqrt(1 - x * x);
    case Type::OUT_CIRC:
        return std::sqrt(1 - (x - 1) * (x - 1));
    case Type::IN_OUT_CIRC:
        return x < 0.5 ? (1 - std::sqrt(1 - std::pow(2 * x, 2))) / 2
                       : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
    case Type::IN_ELASTIC:
        return x == 0 ? 0 : x == 1 ? 1 : -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * c4);
    case Type::OUT_ELASTIC:
        return x == 0 ? 0 : x == 1 ? 1 : std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * c4) + 1;
    // At x = 0.5 the lower-right branch applies: the sine's argument is -1.125 * c5 = -pi/2, so
    // the result is -1/2 + 1 = 0.5.
    case Type::IN_OUT_ELASTIC:
        return x == 0    ? 0
               : x == 1  ? 1
               : x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                         : std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5) / 2 + 1;
    case Type::IN_BOUNCE:
        // The in form is the out form turned about the centre: x is mirrored, then the result.
        return 1 - OutBounce(1 - x);
    case Type::OUT_BOUNCE:
        return OutBounce(x);
    case Type::IN_OUT_BOUNCE:
        return x < 0.5 ? (1 - OutBounce(1 - 2 * x)) / 2 : (1 + OutBounce(2 * x - 1)) / 2;
    }
    // Reached by a type that has no case above. Comparing with NaN fails in EXPECT_NEAR, so a
    // curve without a reference cannot pass unnoticed.
    return NAN;
}
} // namespace

TEST(PXEase, EveryCurveAgreesWithItsDefinitionAndItsTypeNumber)
{
    struct Case
    {
        Type type;
        int32_t number;
        float (*function)(float);
    };
    const Case cases[] = {
        {Type::LINEAR, 0, &PXEase::Linear},
        {Type::IN_SINE, 1, &PXEase::EaseInSine},
        {Type::OUT_SINE, 2, &PXEase::EaseOutSine},
        {Type::IN_OUT_SINE, 3, &PXEase::EaseInOutSine},
        {Type::IN_BACK, 4, &PXEase::EaseInBack},
        {Type::OUT_BACK, 5, &PXEase::EaseOutBack},
        {Type::IN_OUT_BACK, 6, &PXEase::EaseInOutBack},
        {Type::IN_QUAD, 7, &PXEase::EaseInQuad},
        {Type::OUT_QUAD, 8, &PXEase::EaseOutQuad},
        {Type::IN_OUT_QUAD, 9, &PXEase::EaseInOutQuad},
        {Type::IN_CUBIC, 10, &PXEase::EaseInCubic},
        {Type::OUT_CUBIC, 11, &PXEase::EaseOutCubic},
        {Type::IN_OUT_CUBIC, 12, &PXEase::EaseInOutCubic},
        {Type::IN_QUART, 13, &PXEase::EaseInQuart},
        {Type::OUT_QUART, 14, &PXEase::EaseOutQuart},
        {Type::IN_OUT_QUART, 15, &PXEase::EaseInOutQuart},
        {Type::IN_QUINT, 16, &PXEase::EaseInQuint},
        {Type::OUT_QUINT, 17, &PXEase::EaseOutQuint},
        {Type::IN_OUT_QUINT, 18, &PXEase::EaseInOutQuint},
        {Type::IN_EXPO, 19, &PXEase::EaseInExpo},
        {Type::OUT_EXPO, 20, &PXEase::EaseOutExpo},
        {Type::IN_OUT_EXPO, 21, &PXEase::EaseInOutExpo},
        {Type::IN_CIRC, 22, &PXEase::EaseInCirc},
        {Type::OUT_CIRC, 23, &PXEase::EaseOutCirc},
        {Type::IN_OUT_CIRC, 24, &PXEase::EaseInOutCirc},
        {Type::IN_ELASTIC, 25, &PXEase::EaseInElastic},
        {Type::OUT_ELASTIC, 26, &PXEase::EaseOutElastic},
        {Type::IN_OUT_ELASTIC, 27, &PXEase::EaseInOutElastic},
        {Type::IN_BOUNCE, 28, &PXEase::EaseInBounce},
        {Type::OUT_BOUNCE, 29, &PXEase::EaseOutBounce},
        {Type::IN_OUT_BOUNCE, 30, &PXEase::EaseInOutBounce},
    };
    // Types 0 to 30 make 31 rows; a row lost from the table would otherwise just go untested.
    ASSERT_EQ(std::size(cases), 31u);

    // The ends, nine points between, the split point of the in-out curves, and the bounce curve's
    // branch points (where the comparisons are strict), just below them, and their mirror images.
    std::vector<float> points = {0.0f, 0.1f, 0.2f, 0.3f,  0.4f,  0.5f,        0.6f, 0.7f,
                                 0.8f, 0.9f, 1.0f, 0.25f, 0.75f, 0.49999997f, 0.95f};
    // 1 - threshold reaches the branch points through EaseInBounce, and threshold / 2 + 0.5
    // through the upper half of EaseInOutBounce. For 1/2.75 = 0.3636 the latter is 0.6818, and 2 *
    // 0.6818 - 1 is 0.3636 again.
    for (float threshold : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f})
    {
        points.push_back(threshold);
        points.push_back(std::nextafter(threshold, 0.0f));
        points.push_back(1.0f - threshold);
        points.push_back(threshold / 2.0f + 0.5f);
    }

    for (const Case& c : cases)
    {
        EXPECT_EQ(static_cast<int32_t>(c.type), c.number);
        const PXGameplay::EaseFunction byType = PXEase::GetEase(c.type);
        for (float x : points)
        {
            const float value = c.function(x);
            EXPECT_NEAR(value, Reference(c.type, x), 2e-6) << "type " << c.number << " at " << x;
            // Exact equality, because the lookup has to give the same curve and not merely a close
            // one.
            EXPECT_EQ(byType(x), value) << "GetEase of type " << c.number << " at " << x;
        }
        // A tolerance is needed here, since curves built on sines or sums of rounded constants may
        // reach their ends only to within rounding.
        EXPECT_NEAR(c.function(0.0f), 0.0f, 1e-6f) << "type " << c.number;
        EXPECT_NEAR(c.function(1.0f), 1.0f, 1e-6f) << "type " << c.number;
    }
}

TEST(PXEase, NumbersOutsideTheTableAreLinear)
{
    // 0 is the linear type itself, 31 is the first number past the table, and -1 would index
    // before it.
    for (int32_t number : {0, 31, -1, 1000})
    {
        const PXGameplay::EaseFunction ease = PXEase::GetEase(static_cast<Type>(number));
        for (float x : {-0.5f, 0.3f, 0.8f, 2.0f})
            EXPECT_EQ(ease(x), x) << number;
    }
    // A number inside the table still finds its own curve: 1 - 2^-5 = 0.96875.
    EXPECT_FLOAT_EQ(PXEase::GetEase(Type::OUT_EXPO)(0.5f), 0.96875f);
}

TEST(PXEase, EndsAndOvershootsAreAsDefined)
{
    // Exact ends where the formula alone would miss by 2^-10.
    EXPECT_EQ(PXEase::EaseInExpo(0.0f), 0.0f);
    EXPECT_EQ(PXEase::EaseOutExpo(1.0f), 1.0f);
    // 1 - 0.125 is the value of the cubic out curve at 0.5. The back curve has already passed 1
    // there, at about 1.088.
    EXPECT_GT(PXEase::EaseOutBack(0.5f), 1.0f - 0.125f);
    // The curve first pulls back: 2.70158 * 0.008 - 1.70158 * 0.04 is about -0.046.
    EXPECT_LT(PXEase::EaseInBack(0.2f), 0.0f);
    // No clamping of the input.
    EXPECT_EQ(PXEase::EaseInQuad(2.0f), 4.0f);
    EXPECT_EQ(PXEase::EaseInCubic(-1.0f), -1.0f);
}

TEST(PXEase, DesignerCurveIsReadByReferenceAndNoCurveIsLinear)
{
    const PXGameplay::EaseFunction none =
        PXEase::GetEase(static_cast<const Engine::AnimationCurve*>(nullptr));
    for (float x : {-1.0f, 0.25f, 3.0f})
        EXPECT_EQ(none(x), x);

    Engine::AnimationCurve curve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    const PXGameplay::EaseFunction ease = PXEase::GetEase(&curve);
    EXPECT_NEAR(ease(0.5f), 1.0f, 1e-5f);
    // The function made earlier has to follow this assignment, which means that it refers to curve
    // and that curve must outlive it.
    curve = Engine::AnimationCurve::Constant(0.0f, 1.0f, 0.25f);
    EXPECT_NEAR(ease(0.5f), 0.25f, 1e-6f);
}
