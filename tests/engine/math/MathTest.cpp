/*
 * Checks the engine's scalar, vector and quaternion helpers against values worked out by hand.
 * Results that should be exact, such as clamped ends and zero vectors, use plain equality; the
 * rest go through tolerances in degrees or distance. Rotations are mostly judged by what they do
 * to the right, up and forward axes, because different quaternions or Euler triples can describe
 * the same turn. The SmoothDamp tests pass the velocity by reference from call to call, as a
 * caller must do from frame to frame.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Engine::Quat;
using Engine::Vec2;
using Engine::Vec3;
namespace M = Engine::Math;

const Vec3 kRight(1, 0, 0);
const Vec3 kUp(0, 1, 0);
const Vec3 kForward(0, 0, 1);

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f)
{
    // A NaN distance fails this comparison, so a NaN result is reported as a failure and not let
    // through.
    if (M::Distance(actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// Same rotation: q and -q are equal rotations.
::testing::AssertionResult SameRotation(const Quat& a, const Quat& b, float degrees = 1e-2f)
{
    const float angle = M::Angle(a, b);
    if (angle <= degrees)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// Measures around the circle: 359.99 and 0 are 0.01 apart, not 359.99.
float AngleDistance(float a, float b)
{
    return std::fabs(M::DeltaAngle(a, b));
}
} // namespace

TEST(Math, ScalarHelpers)
{
    EXPECT_EQ(M::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(M::Clamp(-2, 0, 10), 0);
    // Lerp clamps t to 0..1, while LerpUnclamped runs on past the ends.
    EXPECT_EQ(M::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(M::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(M::LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_EQ(M::Lerp(Vec3(0), Vec3(2, 4, 6), 2.0f), Vec3(2, 4, 6));
    EXPECT_EQ(M::LerpUnclamped(Vec2(0), Vec2(2, 4), -0.5f), Vec2(-1, -2));
    EXPECT_EQ(M::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(M::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_EQ(M::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f); // no division by zero
    // Zero counts as positive, so Sign gives no 0 here.
    EXPECT_EQ(M::Sign(0.0f), 1.0f);
    EXPECT_EQ(M::Sign(-0.1f), -1.0f);
    // Repeat wraps negatives upwards: -1 + 3 = 2, where a plain remainder would stay at -1.
    EXPECT_FLOAT_EQ(M::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(M::Repeat(7.5f, 3.0f), 1.5f);
    // Goes up to 2 and back down over a period of 4, so 3.5 is on the way down: 4 - 3.5 = 0.5.
    EXPECT_FLOAT_EQ(M::PingPong(3.5f, 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(M::PingPong(1.5f, 2.0f), 1.5f);
    // The short way round: 10 - 350 = -340, which wraps to +20.
    EXPECT_FLOAT_EQ(M::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(M::DeltaAngle(10.0f, 350.0f), -20.0f);
    // 350 + 20 * 0.5 = 360; the result is not wrapped back to 0.
    EXPECT_FLOAT_EQ(M::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
}

TEST(Math, RoundingHalvesGoToEven)
{
    struct Case
    {
        float in;
        int32_t round, floor, ceil;
    };
    // 0.5 and 2.5 go down to 0 and 2 while 1.5 goes up to 2. The negative rows tell floor from
    // truncation: -2.4 floors to -3.
    const Case cases[] = {
        {0.5f, 0, 0, 1},     {1.5f, 2, 1, 2},     {2.5f, 2, 2, 3}, {-0.5f, 0, -1, 0},
        {-1.5f, -2, -2, -1}, {-2.5f, -2, -3, -2}, {2.6f, 3, 2, 3}, {-2.4f, -2, -3, -2},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(M::RoundToInt(c.in), c.round) << c.in;
        EXPECT_EQ(M::FloorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(M::CeilToInt(c.in), c.ceil) << c.in;
    }
}

TEST(Math, ApproximatelyIsRelativeWithAFloorNearZero)
{
    struct Case
    {
        float a, b;
        bool equal;
    };
    // At 1.0 the allowed gap is about 1e-6: 1e-7 fits, 1e-5 does not. At 1e6 it is about 1, so 0.5
    // fits and 2 does not.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false},
        {1e6f, 1e6f + 0.5f, true}, // within a millionth of the magnitude
        {1e6f, 1e6f + 2.0f, false}, {0.0f, M::Epsilon, true},
        {0.0f, 1e-30f, false}, // the floor is tiny: near zero it is almost exact
        {-3.0f, 3.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(M::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

TEST(Math, MoveTowardsStopsAtTheTarget)
{
    EXPECT_EQ(M::MoveTowards(0.0f, 1.0f, 0.3f), 0.3f);
    EXPECT_EQ(M::MoveTowards(0.0f, -1.0f, 0.3f), -0.3f);
    // Only 0.1 is left, less than the 0.3 step, so it lands exactly on the target.
    EXPECT_EQ(M::MoveTowards(0.9f, 1.0f, 0.3f), 1.0f);
    // The step is a length along the line: 2.5 of a distance of 5 is half way.
    EXPECT_TRUE(Near(M::MoveTowards(Vec3(0), Vec3(3, 4, 0), 2.5f), Vec3(1.5f, 2.0f, 0)));
    EXPECT_EQ(M::MoveTowards(Vec3(1, 1, 1), Vec3(1, 1, 2), 5.0f), Vec3(1, 1, 2));
    EXPECT_EQ(M::MoveTowards(Vec3(1, 1, 1), Vec3(1, 1, 1), 0.0f), Vec3(1, 1, 1)); // no 0/0
}

TEST(Math, SmoothDampFirstStepMatchesTheCriticallyDampedFormula)
{
    // omega = 2, x = 0.2, decay = 1 / (1 + x + 0.48x^2 + 0.235x^3) = 0.818947
    float velocity = 0.0f;
    // The offset is -10 and the velocity 0, so the step term is (0 + 2 * -10) * 0.1 = -2. The
    // position is 10 + (-10 - 2) * 0.818947 = 0.1726 and the velocity (0 - 2 * -2) * 0.818947 =
    // 3.2758.
    const float out = M::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 0.1f);
    EXPECT_NEAR(out, 0.172634f, 1e-5f);
    EXPECT_NEAR(velocity, 3.275789f, 1e-5f);
}

TEST(Math, SmoothDampConvergesWithoutOvershootAndCarriesVelocity)
{
    float current = 0.0f;
    float velocity = 0.0f;
    float previous = current;
    // 300 frames at 1/60 s are 5 s, over 16 smoothing times, enough to settle within 1e-3.
    for (int i = 0; i < 300; ++i)
    {
        current = M::SmoothDamp(current, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(current, 10.0f) << "frame " << i;
        // Never moving back, together with the bound above, rules out any oscillation around the
        // target.
        ASSERT_GE(current, previous) << "frame " << i;
        previous = current;
    }
    EXPECT_NEAR(current, 10.0f, 1e-3f);

    // The Vec3 form along one axis is the float form.
    Vec3 current3(0.0f);
    Vec3 velocity3(0.0f);
    float current1 = 0.0f;
    float velocity1 = 0.0f;
    for (int i = 0; i < 20; ++i)
    {
        current3 = M::SmoothDamp(current3, Vec3(0, 0, 5), velocity3, 0.5f, 0.02f);
        current1 = M::SmoothDamp(current1, 5.0f, velocity1, 0.5f, 0.02f);
        ASSERT_NEAR(current3.z, current1, 1e-5f) << "frame " << i;
        ASSERT_NEAR(velocity3.z, velocity1, 1e-5f) << "frame " << i;
        ASSERT_EQ(current3.x, 0.0f);
    }
}

TEST(Math, SmoothDampStopsOnTheTargetInsteadOfOvershooting)
{
    // Coming in fast, the unclamped step would land at 6.76.
    float velocity = 100.0f;
    EXPECT_EQ(M::SmoothDamp(0.0f, 1.0f, velocity, 0.5f, 0.1f), 1.0f);
    // The velocity is cleared too; left at its old value it would carry the next call past the
    // target.
    EXPECT_EQ(velocity, 0.0f);
    Vec3 velocity3(0, 100, 0);
    EXPECT_EQ(M::SmoothDamp(Vec3(0), Vec3(0, 1, 0), velocity3, 0.5f, 0.1f), Vec3(0, 1, 0));
    EXPECT_EQ(velocity3, Vec3(0));
}

TEST(Math, SmoothDampCapsSpeedAndIgnoresAZeroStep)
{
    float current = 0.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 10; ++i)
    {
        // The fifth argument is the top speed: 2 units/s over 0.02 s allows 0.04 a frame, however
        // far the target is.
        const float next = M::SmoothDamp(current, 1000.0f, velocity, 0.1f, 2.0f, 0.02f);
        EXPECT_LE(next - current, 2.0f * 0.02f + 1e-5f) << "frame " << i;
        current = next;
    }

    // A zero step must hand back position and velocity untouched; a velocity taken as distance
    // over time would be 0/0 here.
    velocity = 4.0f;
    EXPECT_EQ(M::SmoothDamp(3.0f, 10.0f, velocity, 0.5f, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 4.0f);
    Vec3 velocity3(1.0f);
    EXPECT_EQ(M::SmoothDamp(Vec3(1), Vec3(2), velocity3, 0.5f, 0.0f), Vec3(1));
    EXPECT_EQ(velocity3, Vec3(1.0f));

    // Vec3: the cap applies to the length of the step, not per axis.
    Vec3 v3(0.0f);
    // The target is on the diagonal: a cap per axis would let the step reach 0.04 * sqrt(2) =
    // 0.057 and fail.
    const Vec3 step = M::SmoothDamp(Vec3(0), Vec3(1000, 1000, 0), v3, 0.1f, 2.0f, 0.02f);
    EXPECT_LE(M::Magnitude(step), 2.0f * 0.02f + 1e-5f);
}

TEST(Math, NormalizeKeepsTinyAndZeroVectorsZero)
{
    EXPECT_TRUE(Near(M::Normalize(Vec3(3, 4, 0)), Vec3(0.6f, 0.8f, 0)));
    EXPECT_EQ(M::Normalize(Vec3(0)), Vec3(0));
    // Too short to have a dependable direction, so it gives zero and not a unit vector.
    EXPECT_EQ(M::Normalize(Vec3(1e-6f, 0, 0)), Vec3(0));
    EXPECT_EQ(M::Normalize(Vec2(0)), Vec2(0));
    EXPECT_FLOAT_EQ(M::Distance(Vec3(1, 2, 3), Vec3(4, 6, 3)), 5.0f);
    EXPECT_EQ(M::Cross(kRight, kUp), kForward);
}

TEST(Math, AnglesBetweenDirections)
{
    EXPECT_FLOAT_EQ(M::Angle(kForward, kRight), 90.0f);
    EXPECT_FLOAT_EQ(M::Angle(kForward, -kForward), 180.0f);
    EXPECT_FLOAT_EQ(M::Angle(kForward, Vec3(0, 0, 5)), 0.0f);
    // A zero vector has no direction; the angle is defined as 0, not NaN.
    EXPECT_EQ(M::Angle(Vec3(0), kRight), 0.0f);
    // Positive about up turns forward to the right, matching rotations.
    EXPECT_FLOAT_EQ(M::SignedAngle(kForward, kRight, kUp), 90.0f);
    EXPECT_FLOAT_EQ(M::SignedAngle(kForward, -kRight, kUp), -90.0f);
    // Ties the sign of SignedAngle to AngleAxis: what one turns by, the other must measure.
    EXPECT_NEAR(M::SignedAngle(kForward, M::AngleAxis(30.0f, kUp) * kForward, kUp), 30.0f, 1e-4f);
}

TEST(Math, Vector3SlerpTurnsDirectionAndBlendsLength)
{
    const float h = std::sqrt(0.5f);
    // Half way turns 45 degrees and blends the length to (1 + 2) / 2 = 1.5.
    EXPECT_TRUE(Near(M::Vector3Slerp(Vec3(1, 0, 0), Vec3(0, 0, 2), 0.5f), Vec3(h, 0, h) * 1.5f));
    EXPECT_TRUE(Near(M::Vector3Slerp(Vec3(1, 0, 0), Vec3(0, 0, 2), 3.0f), Vec3(0, 0, 2))); // clamped
    // Twice the quarter turn from right to up is a half turn, ending at -right.
    EXPECT_TRUE(Near(M::Vector3SlerpUnclamped(kRight, kUp, 2.0f), -kRight));               // keeps turning
    EXPECT_TRUE(Near(M::Vector3Slerp(Vec3(2, 0, 0), Vec3(4, 0, 0), 0.5f), Vec3(3, 0, 0))); // same direction
    EXPECT_TRUE(Near(M::Vector3Slerp(Vec3(0), Vec3(0, 4, 0), 0.25f), Vec3(0, 1, 0)));      // zero: plain lerp

    // Opposite directions turn through some perpendicular; the length still blends.
    const Vec3 mid = M::Vector3Slerp(Vec3(0, 0, 1), Vec3(0, 0, -3), 0.5f);
    // Length (1 + 3) / 2 = 2. The axis of a half turn is open, so only the length and the right
    // angle to forward are checked.
    EXPECT_NEAR(M::Magnitude(mid), 2.0f, 1e-5f);
    EXPECT_NEAR(M::Dot(mid, kForward), 0.0f, 1e-5f);
}

TEST(Math, SlerpBetweenEqualEndsStaysExactlyThere)
{
    // A follower slerping to where it already is must not drift by rounding frame after frame (a
    // camera that has arrived would never hold still).
    const Vec3 points[] = {{0.3f, 7.1f, -12.7f}, {1e-3f, 5.0f, 0.2f}, {-4.4f, 0.1f, 9.9f}};
    for (const Vec3& p : points)
        for (float t : {0.016f, 0.5f, 1.0f})
        {
            Vec3 at = p;
            for (int frame = 0; frame < 10; ++frame)
                at = M::Vector3Slerp(at, p, t);
            // Exact equality on purpose: a tolerance would hide the slow drift.
            EXPECT_EQ(at, p) << t;
            // The point times ten merely serves as a set of Euler degrees, for a rotation with no
            // special symmetry.
            const Quat q = M::Euler(p * 10.0f);
            Quat turned = q;
            for (int frame = 0; frame < 10; ++frame)
                turned = M::Slerp(turned, q, t);
            EXPECT_EQ(turned, q) << t;
        }
}

TEST(Math, RotationsFollowTheLeftHandedFrame)
{
    struct Case
    {
        const char* what;
        Vec3 euler;
        Vec3 input;
        Vec3 expected;
    };
    // Euler turns about Z, then X, then Y. The single-axis rows fix the direction of each turn,
    // and the two mixed rows fix the order.
    const Case cases[] = {
        {"yaw right", {0, 90, 0}, kForward, kRight},
        {"pitch down", {90, 0, 0}, kForward, -kUp},
        {"roll", {0, 0, 90}, kRight, kUp},
        {"Z before Y", {0, 90, 90}, kRight, kUp},       // Y first would give -forward
        {"X before Y", {90, 90, 0}, kRight, -kForward}, // Y first would give up
        {"half turn", {0, 180, 0}, kForward, -kForward},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Near(M::Euler(c.euler) * c.input, c.expected)) << c.what;
        // Rotate and the * operator must agree.
        EXPECT_TRUE(Near(M::Rotate(M::Euler(c.euler), c.input), c.expected)) << c.what;
    }
    EXPECT_TRUE(Near(M::AngleAxis(90.0f, kUp) * kForward, kRight));
    EXPECT_TRUE(Near(M::AngleAxis(90.0f, Vec3(0, 5, 0)) * kForward, kRight)); // axis normalised
    // The rightmost factor acts first, so this product spells out roll, pitch, yaw.
    EXPECT_TRUE(SameRotation(M::Euler(10, 20, 30),
                             M::AngleAxis(20, kUp) * M::AngleAxis(10, kRight) * M::AngleAxis(30, kForward)));
}

TEST(Math, EulerAnglesRoundTrip)
{
    // Pitch stays within 90 degrees of level (271 is -89). Beyond that the same rotation has
    // another triple, such as 100, 0, 0 and 80, 180, 180, and the input would not come back.
    const Vec3 cases[] = {
        {0, 0, 0},   {30, 45, 60}, {300, 200, 10}, {10, 350, 359}, {89, 10, 20},
        {271, 5, 5}, {0, 180, 0},  {45, 0, 180},   {5, 270, 90},
    };
    for (const Vec3& c : cases)
    {
        const Vec3 back = M::EulerAngles(M::Euler(c));
        // Compared around the circle, since an input of 0 may come back as just under 360.
        EXPECT_LT(AngleDistance(back.x, c.x), 1e-2f) << c.x << " " << c.y << " " << c.z;
        EXPECT_LT(AngleDistance(back.y, c.y), 1e-2f) << c.x << " " << c.y << " " << c.z;
        EXPECT_LT(AngleDistance(back.z, c.z), 1e-2f) << c.x << " " << c.y << " " << c.z;
    }

    // Negative and large inputs come back in 0..360.
    const Vec3 wrapped = M::EulerAngles(M::Euler(-10, 370, -90));
    EXPECT_NEAR(wrapped.x, 350.0f, 1e-2f);
    EXPECT_NEAR(wrapped.y, 10.0f, 1e-2f);
    EXPECT_NEAR(wrapped.z, 270.0f, 1e-2f);
    EXPECT_EQ(M::EulerAngles(M::IdentityQuat()), Vec3(0));
}

TEST(Math, EulerAnglesAtGimbalLockStillDescribeTheRotation)
{
    for (const Vec3 c : {Vec3(90, 30, 20), Vec3(-90, 30, 20), Vec3(90, 0, 45)})
    {
        const Quat q = M::Euler(c);
        const Vec3 e = M::EulerAngles(q);
        // At a pitch of +90 or -90 yaw and roll turn about the same line, so the roll is reported
        // as 0 and yaw carries both.
        EXPECT_NEAR(e.z, 0.0f, 1e-3f);
        // The triple itself changes: (90, 30, 20) comes back as (90, 10, 0). Only the rotation can
        // be compared.
        EXPECT_TRUE(SameRotation(M::Euler(e), q)) << c.x << " " << c.y << " " << c.z;
        for (float component : {e.x, e.y, e.z})
        {
            EXPECT_GE(component, 0.0f);
            // 360 itself is excluded: (90, 0, 45) has a yaw of -45, which must read 315.
            EXPECT_LT(component, 360.0f);
        }
    }
    // Pitch +90: only yaw - roll is defined.
    EXPECT_NEAR(M::EulerAngles(M::Euler(90, 30, 20)).y, 10.0f, 1e-2f);
}

TEST(Math, QuaternionInterpolationTakesTheShorterArc)
{
    const Quat start = M::IdentityQuat();
    const Quat quarter = M::Euler(0, 90, 0);
    const Quat negated(-quarter.w, -quarter.x, -quarter.y, -quarter.z); // the same rotation
    const float h = std::sqrt(0.5f);
    // Both signs of the end must give the same path. Without flipping the negated one, the blend
    // would take the 270 degree way round and face back and left at the middle.
    for (const Quat& end : {quarter, negated})
    {
        EXPECT_TRUE(Near(M::Slerp(start, end, 0.5f) * kForward, Vec3(h, 0, h)));
        // By symmetry the normalised lerp agrees with Slerp at the middle, though not at other
        // fractions.
        EXPECT_TRUE(Near(M::Lerp(start, end, 0.5f) * kForward, Vec3(h, 0, h)));
    }
    EXPECT_TRUE(SameRotation(M::Slerp(start, quarter, 5.0f), quarter));
    EXPECT_TRUE(SameRotation(M::SlerpUnclamped(start, quarter, 2.0f), M::Euler(0, 180, 0)));
    // A quarter of 120 is exactly 30 degrees; a normalised lerp would give about 28, so this tells
    // the two apart.
    EXPECT_TRUE(Near(M::Slerp(start, M::Euler(0, 120, 0), 0.25f) * kForward, M::Euler(0, 30, 0) * kForward));

    const Quat lerped = M::Lerp(M::Euler(10, 0, 0), M::Euler(0, 170, 30), 0.3f);
    // A plain blend of two unit quaternions is shorter than 1, so Lerp has to normalise its
    // result.
    EXPECT_NEAR(lerped.w * lerped.w + lerped.x * lerped.x + lerped.y * lerped.y + lerped.z * lerped.z, 1.0f,
                1e-5f);
}

TEST(Math, RotateTowardsAndAngleBetweenRotations)
{
    EXPECT_NEAR(M::Angle(M::IdentityQuat(), M::Euler(0, 90, 0)), 90.0f, 1e-3f);
    // Across the wrap: 20 degrees, not 340.
    EXPECT_NEAR(M::Angle(M::Euler(0, 350, 0), M::Euler(0, 10, 0)), 20.0f, 1e-3f);
    const Quat step = M::RotateTowards(M::IdentityQuat(), M::Euler(0, 90, 0), 30.0f);
    EXPECT_TRUE(SameRotation(step, M::Euler(0, 30, 0)));
    // A step larger than the 90 degrees left stops at the target.
    EXPECT_TRUE(
        SameRotation(M::RotateTowards(M::IdentityQuat(), M::Euler(0, 90, 0), 400.0f), M::Euler(0, 90, 0)));
}

TEST(Math, LookRotationAndFromTo)
{
    EXPECT_TRUE(Near(M::LookRotation(kRight) * kForward, kRight));
    EXPECT_TRUE(Near(M::LookRotation(kRight) * kUp, kUp));
    EXPECT_TRUE(SameRotation(M::LookRotation(kRight), M::Euler(0, 90, 0)));

    const Vec3 forward = M::Normalize(Vec3(0, 1, 1));
    const Quat look = M::LookRotation(forward, kUp);
    EXPECT_TRUE(Near(look * kForward, forward));
    // Forward is tilted up by 45 degrees, so the given up cannot be kept as it is. The result's up
    // is square to forward and leans to the side of the given one.
    EXPECT_NEAR(M::Dot(look * kUp, forward), 0.0f, 1e-5f);
    EXPECT_GT((look * kUp).y, 0.0f);
    EXPECT_TRUE(Near(look * kRight, kRight)); // pitching up keeps right

    // With forward along up there is no sideways direction to derive, so only the forward axis is
    // checked.
    EXPECT_TRUE(Near(M::LookRotation(kUp, kUp) * kForward, kUp)); // parallel to up
    // A zero direction gives no rotation.
    EXPECT_TRUE(SameRotation(M::LookRotation(Vec3(0)), M::IdentityQuat()));

    // The target's length of 3 must not matter, only its direction.
    EXPECT_TRUE(Near(M::FromToRotation(kForward, Vec3(0, 3, 0)) * kForward, kUp));
    // Opposite directions have a zero cross product, so some perpendicular axis must stand in for
    // it.
    EXPECT_TRUE(Near(M::FromToRotation(kForward, -kForward) * kForward, -kForward));
}

TEST(Math, InverseAndTRS)
{
    const Quat q = M::Euler(20, 70, -40);
    EXPECT_TRUE(SameRotation(q * M::Inverse(q), M::IdentityQuat()));
    EXPECT_TRUE(Near(M::Inverse(q) * (q * Vec3(1, 2, 3)), Vec3(1, 2, 3)));

    // Scale first, then rotate, then move.
    const Engine::Mat4 m = M::TRS(Vec3(10, 0, 0), M::Euler(0, 90, 0), Vec3(2, 3, 4));
    // (0, 0, 1) scales to (0, 0, 4), turns to (4, 0, 0) and moves to (14, 0, 0). Rotating before
    // scaling would use the X scale and give 12.
    const Engine::Vec4 p = m * Engine::Vec4(0, 0, 1, 1);
    EXPECT_TRUE(Near(Vec3(p), Vec3(14, 0, 0)));
    // With w = 0 the move is left out: up is scaled by 3 and yaw leaves it in place.
    const Engine::Vec4 dir = m * Engine::Vec4(0, 1, 0, 0);
    EXPECT_TRUE(Near(Vec3(dir), Vec3(0, 3, 0)));
}
