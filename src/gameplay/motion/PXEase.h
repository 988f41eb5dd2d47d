#pragma once
#include "engine/core/EnumNames.h"

#include <cstdint>
#include <functional>

namespace Engine
{
class AnimationCurve;
}

namespace PXGameplay
{
// Maps a motion's progress (0 at its start, 1 at its end) to the interpolation factor a tween uses.
using EaseFunction = std::function<float(float)>;

// The easing curves of every tween. Pure single-precision functions: no state, no clamping (inputs
// outside 0..1 are simply evaluated), safe from any thread.
class PXEase
{
public:
    // The numbers are stored in designer-set fields, so they never change.
    enum class Type : int32_t
    {
        LINEAR = 0,
        IN_SINE = 1,
        OUT_SINE = 2,
        IN_OUT_SINE = 3,
        IN_BACK = 4,
        OUT_BACK = 5,
        IN_OUT_BACK = 6,
        IN_QUAD = 7,
        OUT_QUAD = 8,
        IN_OUT_QUAD = 9,
        IN_CUBIC = 10,
        OUT_CUBIC = 11,
        IN_OUT_CUBIC = 12,
        IN_QUART = 13,
        OUT_QUART = 14,
        IN_OUT_QUART = 15,
        IN_QUINT = 16,
        OUT_QUINT = 17,
        IN_OUT_QUINT = 18,
        IN_EXPO = 19,
        OUT_EXPO = 20,
        IN_OUT_EXPO = 21,
        IN_CIRC = 22,
        OUT_CIRC = 23,
        IN_OUT_CIRC = 24,
        IN_ELASTIC = 25,
        OUT_ELASTIC = 26,
        IN_OUT_ELASTIC = 27,
        IN_BOUNCE = 28,
        OUT_BOUNCE = 29,
        IN_OUT_BOUNCE = 30,
    };

    static constexpr float IN_BACK_C1 = 1.70158f;
    static constexpr float IN_BACK_C3 = IN_BACK_C1 + 1.0f;
    static constexpr float OUT_BACK_C1 = 1.70158f;
    static constexpr float OUT_BACK_C3 = OUT_BACK_C1 + 1.0f;
    static constexpr float IN_OUT_BACK_C1 = 1.70158f;
    static constexpr float IN_OUT_BACK_C2 = 2.5949094f; // C1 * 1.525
    static constexpr float OUT_BOUNCE_N1 = 7.5625f;
    static constexpr float OUT_BOUNCE_D1 = 2.75f;

    using Function = float (*)(float);

    // The curve of a type; anything outside 1..30 is linear.
    static EaseFunction GetEase(Type type);
    // The same curve as a plain function, for callers that keep it by value (Easing).
    static Function FunctionOf(Type type);
    // A designer curve evaluated at the progress. The curve is held by reference, so later edits show
    // and it must outlive the function; none is linear.
    static EaseFunction GetEase(const Engine::AnimationCurve* curve);

    static float Linear(float x);
    static float EaseInSine(float x);
    static float EaseOutSine(float x);
    static float EaseInOutSine(float x);
    static float EaseInBack(float x);
    static float EaseOutBack(float x);
    static float EaseInOutBack(float x);
    static float EaseInQuad(float x);
    static float EaseOutQuad(float x);
    static float EaseInOutQuad(float x);
    static float EaseInCubic(float x);
    static float EaseOutCubic(float x);
    static float EaseInOutCubic(float x);
    static float EaseInQuart(float x);
    static float EaseOutQuart(float x);
    static float EaseInOutQuart(float x);
    static float EaseInQuint(float x);
    static float EaseOutQuint(float x);
    static float EaseInOutQuint(float x);
    static float EaseInExpo(float x);
    static float EaseOutExpo(float x);
    static float EaseInOutExpo(float x);
    static float EaseInCirc(float x);
    static float EaseOutCirc(float x);
    static float EaseInOutCirc(float x);
    static float EaseInElastic(float x);
    static float EaseOutElastic(float x);
    static float EaseInOutElastic(float x);
    static float EaseInBounce(float x);
    static float EaseOutBounce(float x);
    static float EaseInOutBounce(float x);
};
} // namespace PXGameplay

ENGINE_ENUM_NAMES(PXGameplay::PXEase::Type, "LINEAR", "IN_SINE", "OUT_SINE", "IN_OUT_SINE", "IN_BACK",
                  "OUT_BACK", "IN_OUT_BACK", "IN_QUAD", "OUT_QUAD", "IN_OUT_QUAD", "IN_CUBIC", "OUT_CUBIC",
                  "IN_OUT_CUBIC", "IN_QUART", "OUT_QUART", "IN_OUT_QUART", "IN_QUINT", "OUT_QUINT",
                  "IN_OUT_QUINT", "IN_EXPO", "OUT_EXPO", "IN_OUT_EXPO", "IN_CIRC", "OUT_CIRC", "IN_OUT_CIRC",
                  "IN_ELASTIC", "OUT_ELASTIC", "IN_OUT_ELASTIC", "IN_BOUNCE", "OUT_BOUNCE", "IN_OUT_BOUNCE")
