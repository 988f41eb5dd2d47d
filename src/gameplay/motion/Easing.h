#pragma once
#include "gameplay/motion/PXEase.h"

namespace Engine
{
class AnimationCurve;
}

namespace PXGameplay
{
// The easing of one tween: a PXEase type or a designer curve, which every tween operation takes
// alike. Built implicitly from either, so a caller passes PXEase::Type::OUT_BACK or &curve where the
// operation asks for an Easing. A small value (a curve function, or the curve it reads): a step
// evaluates it without allocating and without a virtual call. The curve is read by pointer, so later
// edits show and it must outlive the tween; none is linear.
class Easing
{
public:
    Easing(PXEase::Type type);
    Easing(const Engine::AnimationCurve* curve);

    float Evaluate(float t) const { return m_curve != nullptr ? EvaluateCurve(t) : m_function(t); }

private:
    float EvaluateCurve(float t) const;

    PXEase::Function m_function = &PXEase::Linear;
    const Engine::AnimationCurve* m_curve = nullptr;
};
} // namespace PXGameplay
