/*
 * Each constructor sets one source and leaves the other at its default, so a null curve falls back
 * to Linear.
 */
#include "gameplay/motion/Easing.h"

#include "engine/animation/AnimationCurve.h"

namespace PXGameplay
{
Easing::Easing(PXEase::Type type) : m_function(PXEase::FunctionOf(type)) {}

Easing::Easing(const Engine::AnimationCurve* curve) : m_curve(curve) {}

// Evaluate comes here only when m_curve is set, hence no null check.
float Easing::EvaluateCurve(float t) const
{
    return m_curve->Evaluate(t);
}
} // namespace PXGameplay
