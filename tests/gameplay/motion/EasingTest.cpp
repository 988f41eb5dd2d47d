/*
 * Checks the value that turns either a curve number or a pointer to a designer curve into
 * something a tween can evaluate. Results of the first kind must equal the named curve functions
 * exactly, also for inputs outside 0 to 1. For the second kind the curve is replaced under an
 * existing easing, to show that it is read at evaluation.
 */
#include "gameplay/motion/Easing.h"

#include "engine/animation/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

namespace
{
using PXGameplay::Easing;
using PXGameplay::PXEase;
using Type = PXEase::Type;

// A tween keeps its easing by value and evaluates it every step: it must stay a small plain value.
static_assert(std::is_trivially_copyable_v<Easing>);
static_assert(sizeof(Easing) <= 2 * sizeof(void*));

TEST(Easing, ATypeEvaluatesAsItsCurveAndNumbersOutsideTheTableAsLinear)
{
    struct Case
    {
        int32_t number;
        PXEase::Function expected;
    };
    const Case cases[] = {
        {0, &PXEase::Linear},           {5, &PXEase::EaseOutBack},
        {20, &PXEase::EaseOutExpo},     {27, &PXEase::EaseInOutElastic},
        {30, &PXEase::EaseInOutBounce}, {31, &PXEase::Linear},
        {-1, &PXEase::Linear},
    };
    for (const Case& c : cases)
    {
        const Easing easing = static_cast<Type>(c.number); // built implicitly, as tween callers do
        for (float x : {-0.5f, 0.0f, 0.3f, 0.5f, 0.9f, 1.0f, 1.5f})
            EXPECT_EQ(easing.Evaluate(x), c.expected(x)) << "type " << c.number << " at " << x;
    }
}

TEST(Easing, ACurveIsReadWhereItLivesAndNoCurveIsLinear)
{
    const Easing none = static_cast<const Engine::AnimationCurve*>(nullptr);
    for (float x : {-1.0f, 0.25f, 3.0f})
        EXPECT_EQ(none.Evaluate(x), x);

    Engine::AnimationCurve curve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    const Easing easing = &curve;
    EXPECT_NEAR(easing.Evaluate(0.5f), 1.0f, 1e-5f);
    // The easing was built from the address of curve, so this assignment moves its result at 0.5
    // from 1.0 to 0.25; a copy taken at construction would still give 1.0.
    curve = Engine::AnimationCurve::Constant(0.0f, 1.0f, 0.25f);
    EXPECT_NEAR(easing.Evaluate(0.5f), 0.25f, 1e-6f);
}
} // namespace
