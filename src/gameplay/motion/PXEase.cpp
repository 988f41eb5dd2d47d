/*
 * Turns an ease type into a plain function from progress x, meant to run 0..1, to eased progress.
 * FunctionOf holds the one mapping, and GetEase wraps its result or a curve as an EaseFunction. In
 * most families the out form is the in form mirrored, 1 - f(1 - x), and the in-out form joins both
 * at half scale at x = 0.5; bounce is built the other way, from its out form. No function clamps
 * x, so keeping it in range is up to the caller.
 */
#include "gameplay/motion/PXEase.h"

#include "engine/animation/AnimationCurve.h"

#include <cmath>

namespace PXGameplay
{
namespace
{
constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr float ELASTIC_C4 = 2.0943952f; // 2pi / 3
constexpr float ELASTIC_C5 = 1.3962635f; // 2pi / 4.5

// Small whole powers by plain multiplication.
inline float Square(float v)
{
    return v * v;
}
inline float Cube(float v)
{
    return v * v * v;
}
inline float Fourth(float v)
{
    return v * v * v * v;
}
inline float Fifth(float v)
{
    return v * v * v * v * v;
}
inline float Pow2(float e)
{
    return std::exp2(e);
}
} // namespace

EaseFunction PXEase::GetEase(Type type)
{
    return FunctionOf(type);
}

PXEase::Function PXEase::FunctionOf(Type type)
{
    switch (type)
    {
    case Type::IN_SINE:
        return &EaseInSine;
    case Type::OUT_SINE:
        return &EaseOutSine;
    case Type::IN_OUT_SINE:
        return &EaseInOutSine;
    case Type::IN_BACK:
        return &EaseInBack;
    case Type::OUT_BACK:
        return &EaseOutBack;
    case Type::IN_OUT_BACK:
        return &EaseInOutBack;
    case Type::IN_QUAD:
        return &EaseInQuad;
    case Type::OUT_QUAD:
        return &EaseOutQuad;
    case Type::IN_OUT_QUAD:
        return &EaseInOutQuad;
    case Type::IN_CUBIC:
        return &EaseInCubic;
    case Type::OUT_CUBIC:
        return &EaseOutCubic;
    case Type::IN_OUT_CUBIC:
        return &EaseInOutCubic;
    case Type::IN_QUART:
        return &EaseInQuart;
    case Type::OUT_QUART:
        return &EaseOutQuart;
    case Type::IN_OUT_QUART:
        return &EaseInOutQuart;
    case Type::IN_QUINT:
        return &EaseInQuint;
    case Type::OUT_QUINT:
        return &EaseOutQuint;
    case Type::IN_OUT_QUINT:
        return &EaseInOutQuint;
    case Type::IN_EXPO:
        return &EaseInExpo;
    case Type::OUT_EXPO:
        return &EaseOutExpo;
    case Type::IN_OUT_EXPO:
        return &EaseInOutExpo;
    case Type::IN_CIRC:
        return &EaseInCirc;
    case Type::OUT_CIRC:
        return &EaseOutCirc;
    case Type::IN_OUT_CIRC:
        return &EaseInOutCirc;
    case Type::IN_ELASTIC:
        return &EaseInElastic;
    case Type::OUT_ELASTIC:
        return &EaseOutElastic;
    case Type::IN_OUT_ELASTIC:
        return &EaseInOutElastic;
    case Type::IN_BOUNCE:
        return &EaseInBounce;
    case Type::OUT_BOUNCE:
        return &EaseOutBounce;
    case Type::IN_OUT_BOUNCE:
        return &EaseInOutBounce;
    // A value without a case gets Linear, so the pointer is never null and Easing::Evaluate can
    // call it unchecked.
    default:
        return &Linear;
    }
}

// The returned function keeps the raw pointer, so the curve must outlive it.
EaseFunction PXEase::GetEase(const Engine::AnimationCurve* curve)
{
    if (curve == nullptr)
        return &Linear;
    // One pointer: small enough for std::function to keep without allocating.
    return [curve](float value) { return curve->Evaluate(value); };
}

float PXEase::Linear(float x)
{
    return x;
}

float PXEase::EaseInSine(float x)
{
    return 1.0f - std::cos(x * HALF_PI);
}

float PXEase::EaseOutSine(float x)
{
    return std::sin(x * HALF_PI);
}

float PXEase::EaseInOutSine(float x)
{
    // Half a cosine wave turned upside down and scaled to 0..1: x = 0.25 gives (1 - 0.7071) / 2,
    // about 0.146.
    return -(std::cos(PI * x) - 1.0f) / 2.0f;
}

float PXEase::EaseInBack(float x)
{
    // At x = 1 this is IN_BACK_C3 - IN_BACK_C1, so the two constants must differ by 1 for the
    // curve to end on 1.
    return IN_BACK_C3 * Cube(x) - IN_BACK_C1 * Square(x);
}

float PXEase::EaseOutBack(float x)
{
    // u runs from -1 to 0. At x = 0 the result is 1 - OUT_BACK_C3 + OUT_BACK_C1, so these
    // constants must differ by 1 too.
    const float u = x - 1.0f;
    return 1.0f + OUT_BACK_C3 * Cube(u) + OUT_BACK_C1 * Square(u);
}

float PXEase::EaseInOutBack(float x)
{
    constexpr float c2 = IN_OUT_BACK_C2;
    // The halves meet at 0.5 whatever c2 is: at x = 0.5 the first gives (c2 + 1 - c2) / 2, and the
    // second, with a = -1, gives (-1 + 2) / 2.
    if (x < 0.5f)
        return Square(2.0f * x) * ((c2 + 1.0f) * 2.0f * x - c2) / 2.0f;
    const float a = 2.0f * x - 2.0f;
    return (Square(a) * ((c2 + 1.0f) * a + c2) + 2.0f) / 2.0f;
}

float PXEase::EaseInQuad(float x)
{
    return Square(x);
}

float PXEase::EaseOutQuad(float x)
{
    return 1.0f - Square(1.0f - x);
}

float PXEase::EaseInOutQuad(float x)
{
    // The factor 2 makes the first half reach 2 * 0.25 = 0.5 where the second starts. The higher
    // powers need 4, 8 and 16 for the same join.
    return x < 0.5f ? 2.0f * Square(x) : 1.0f - Square(2.0f - 2.0f * x) / 2.0f;
}

float PXEase::EaseInCubic(float x)
{
    return Cube(x);
}

float PXEase::EaseOutCubic(float x)
{
    return 1.0f - Cube(1.0f - x);
}

float PXEase::EaseInOutCubic(float x)
{
    return x < 0.5f ? 4.0f * Cube(x) : 1.0f - Cube(2.0f - 2.0f * x) / 2.0f;
}

float PXEase::EaseInQuart(float x)
{
    return Fourth(x);
}

float PXEase::EaseOutQuart(float x)
{
    return 1.0f - Fourth(1.0f - x);
}

float PXEase::EaseInOutQuart(float x)
{
    return x < 0.5f ? 8.0f * Fourth(x) : 1.0f - Fourth(2.0f - 2.0f * x) / 2.0f;
}

float PXEase::EaseInQuint(float x)
{
    return Fifth(x);
}

float PXEase::EaseOutQuint(float x)
{
    return 1.0f - Fifth(1.0f - x);
}

float PXEase::EaseInOutQuint(float x)
{
    return x < 0.5f ? 16.0f * Fifth(x) : 1.0f - Fifth(2.0f - 2.0f * x) / 2.0f;
}

// The exponential curves are exact at their ends, where the formula alone would miss by 2^-10.
float PXEase::EaseInExpo(float x)
{
    // The exact comparison catches only the start itself; at x = 0.5 the formula gives 2^-5 =
    // 0.03125.
    return x == 0.0f ? 0.0f : Pow2(10.0f * x - 10.0f);
}

float PXEase::EaseOutExpo(float x)
{
    return x == 1.0f ? 1.0f : 1.0f - Pow2(-10.0f * x);
}

float PXEase::EaseInOutExpo(float x)
{
    if (x == 0.0f)
        return 0.0f;
    if (x == 1.0f)
        return 1.0f;
    // Both halves give 0.5 at the middle. x = 0.25 yields 2^-5 / 2 = 0.015625, and x = 0.75 its
    // mirror, 0.984375.
    return x < 0.5f ? Pow2(20.0f * x - 10.0f) / 2.0f : (2.0f - Pow2(10.0f - 20.0f * x)) / 2.0f;
}

float PXEase::EaseInCirc(float x)
{
    // x above 1 makes the root's argument negative and the result NaN, so an overshooting x must
    // not get here.
    return 1.0f - std::sqrt(1.0f - Square(x));
}

float PXEase::EaseOutCirc(float x)
{
    return std::sqrt(1.0f - Square(x - 1.0f));
}

float PXEase::EaseInOutCirc(float x)
{
    return x < 0.5f ? (1.0f - std::sqrt(1.0f - Square(2.0f * x))) / 2.0f
                    : (std::sqrt(1.0f - Square(2.0f - 2.0f * x)) + 1.0f) / 2.0f;
}

float PXEase::EaseInElastic(float x)
{
    // Without this test the start would be about -0.0005, since the sine is not zero there.
    if (x == 0.0f)
        return 0.0f;
    if (x == 1.0f)
        return 1.0f;
    // The swing doubles with every 0.1 of x, and one full wave takes 0.3 of x.
    return -Pow2(10.0f * x - 10.0f) * std::sin((10.0f * x - 10.75f) * ELASTIC_C4);
}

float PXEase::EaseOutElastic(float x)
{
    if (x == 0.0f)
        return 0.0f;
    if (x == 1.0f)
        return 1.0f;
    // Overshoots by design: at x = 0.15 the sine is 1 and the result is 2^-1.5 + 1, about 1.354.
    return Pow2(-10.0f * x) * std::sin((10.0f * x - 0.75f) * ELASTIC_C4) + 1.0f;
}

float PXEase::EaseInOutElastic(float x)
{
    if (x == 0.0f)
        return 0.0f;
    if (x == 1.0f)
        return 1.0f;
    // Both halves share this phase. At x = 0.5 it is -1.125 * 2pi / 4.5 = -pi/2, the sine is -1
    // and either formula gives 0.5.
    const float k = (20.0f * x - 11.125f) * ELASTIC_C5;
    return x < 0.5f ? -(Pow2(20.0f * x - 10.0f) * std::sin(k)) / 2.0f
                    : Pow2(10.0f - 20.0f * x) * std::sin(k) / 2.0f + 1.0f;
}

float PXEase::EaseInBounce(float x)
{
    return 1.0f - EaseOutBounce(1.0f - x);
}

float PXEase::EaseOutBounce(float x)
{
    // Four parabolas in a row. They meet at 1 for x = 1/d, 2/d and 2.5/d only while n equals d
    // squared, so the two constants have to change together.
    constexpr float n = OUT_BOUNCE_N1;
    constexpr float d = OUT_BOUNCE_D1;
    // Each threshold is strict: a point exactly on one takes the later bounce.
    if (x < 1.0f / d)
        return n * x * x;
    if (x < 2.0f / d)
    {
        // Centres the arc midway between 1/d and 2/d; its lowest value there is 0.75. The later
        // arcs bottom out at 0.9375 and 0.984375.
        const float u = x - 1.5f / d;
        return n * u * u + 0.75f;
    }
    // Compared in double, so this threshold is not rounded to float first.
    if (static_cast<double>(x) < 2.5 / static_cast<double>(d))
    {
        const float u = x - 2.25f / d;
        return n * u * u + 0.9375f;
    }
    const float u = x - 2.625f / d;
    return n * u * u + 0.984375f;
}

float PXEase::EaseInOutBounce(float x)
{
    // The first half is EaseInBounce(2x) / 2. EaseOutBounce(0) is 0, so both halves give 0.5 at
    // the middle.
    return x < 0.5f ? (1.0f - EaseOutBounce(1.0f - 2.0f * x)) / 2.0f
                    : (1.0f + EaseOutBounce(2.0f * x - 1.0f)) / 2.0f;
}
} // namespace PXGameplay
