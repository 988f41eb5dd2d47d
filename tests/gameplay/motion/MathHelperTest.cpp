/*
 * Pins down the maths helpers for angles, circles, ranges, nearest points and colours, and decimal
 * rounding to significant figures, by comparing calls with answers worked out by hand. The circle
 * motion cases need a world that has been stepped, because that helper takes its time from the
 * clock. The closest-node case needs a world to hold its game objects, and the random colour case
 * seeds the shared generator before drawing from it.
 */
#include "gameplay/motion/MathHelper.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "gameplay/motion/SignificantDigits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
using Engine::Vec2;
using Engine::Vec3;

// Compares by component with a tolerance, since results that pass through sines, cosines or square
// roots can miss the exact answer by rounding.
void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
} // namespace

// Ceiling goes away from zero here: -123.4 to 2 figures becomes -130, not -120. Ties round away
// from zero as well, so 125 becomes 130 and -1.005 to 3 figures becomes -1.01.
TEST(SignificantDigits, RoundsAndCeilsInDecimal)
{
    struct Case
    {
        double num;
        // May be zero or negative, which puts the kept unit above the leading digit. For 123.4, 0
        // figures means a unit of 1000, so it rounds to 0 and ceils to 1000; -1 means a unit of
        // 10000.
        int32_t figures;
        double rounded;
        double ceiled;
    };
    const Case cases[] = {
        {123.4, 2, 120.0, 130.0},
        {-123.4, 2, -120.0, -130.0},
        {100.0, 2, 100.0, 100.0},
        {0.0567, 1, 0.06, 0.06},
        {121.0, 2, 120.0, 130.0},
        {-121.0, 2, -120.0, -130.0},
        {125.0, 2, 130.0, 130.0},
        {0.0, 3, 0.0, 0.0},
        {987654.0, 3, 988000.0, 988000.0},
        {0.001234, 2, 0.0012, 0.0013},
        // Decimals a double holds only approximately round and ceil as the decimals they are.
        {0.14, 2, 0.14, 0.14},
        {0.07, 1, 0.07, 0.07},
        {0.145, 2, 0.15, 0.15},
        {1.005, 3, 1.01, 1.01},
        {-1.005, 3, -1.01, -1.01},
        {2.675, 3, 2.68, 2.68},
        {1.15, 2, 1.2, 1.2},
        {0.3, 1, 0.3, 0.3},
        {4.35, 2, 4.4, 4.4},
        {1.0e-5, 1, 1.0e-5, 1.0e-5},
        {1.0e21, 2, 1.0e21, 1.0e21},
        {0.0001234, 3, 0.000123, 0.000124},
        // A carry into a new figure, and no figure kept at all.
        {999.5, 3, 1000.0, 1000.0},
        {0.57, 0, 1.0, 1.0},
        {123.4, 0, 0.0, 1000.0},
        {123.4, -1, 0.0, 10000.0},
        {0.1 + 0.2, 16, 0.1 + 0.2, 0.1 + 0.2},
    };
    for (const Case& c : cases)
    {
        // The nearest double of the decimal answer, exactly.
        EXPECT_EQ(SignificantDigits::RoundToSignificantFigures(c.num, c.figures), c.rounded) << c.num;
        EXPECT_EQ(SignificantDigits::CeilingToSignificantFigures(c.num, c.figures), c.ceiled) << c.num;
    }
}

TEST(MathHelper, AnglesFollowTheirRanges)
{
    struct Case
    {
        float angle, expected;
    };
    for (const Case& c : std::vector<Case>{{-30.0f, 330.0f},
                                           {720.0f, 0.0f},
                                           {370.0f, 10.0f},
                                           {-360.0f, 0.0f},
                                           {359.5f, 359.5f},
                                           {-1e-6f, 0.0f}})
    {
        // A float near 360 cannot hold 360 - 1e-6, so adding a full turn to -1e-6 gives exactly
        // 360. The strict upper bound below rejects that, and the case has to come out next to 0
        // instead.
        const float normalized = MathHelper::NormalizeAngle(c.angle);
        EXPECT_NEAR(normalized, c.expected, 1e-4f) << c.angle;
        EXPECT_GE(normalized, 0.0f);
        EXPECT_LT(normalized, 360.0f);
    }
    // The range is taken at the turn nearest to the angle. For 350 and 300 that is 340 to 380, so
    // 350 is already inside and 300 is raised to 340, while 30 and -30 are held against -20 to 20
    // itself.
    EXPECT_EQ(MathHelper::ClampAngle(350.0f, -20.0f, 20.0f), 350.0f); // the range moved by a turn
    EXPECT_EQ(MathHelper::ClampAngle(30.0f, -20.0f, 20.0f), 20.0f);
    EXPECT_EQ(MathHelper::ClampAngle(-30.0f, -20.0f, 20.0f), -20.0f);
    EXPECT_EQ(MathHelper::ClampAngle(300.0f, -20.0f, 20.0f), 340.0f);

    // Goes from degrees to a rotation and back, and compares z only. 100 at a precision of 45 is
    // 2.22 steps, which rounds to 2 steps, or 90.
    const auto roundedZ = [](float z, float precision) {
        return Engine::Math::EulerAngles(MathHelper::RoundRotation2D(Engine::Math::Euler(0, 0, z), precision))
            .z;
    };
    EXPECT_NEAR(roundedZ(45.0f, 90.0f), 90.0f, 1e-3f); // a tie goes up
    EXPECT_NEAR(roundedZ(40.0f, 90.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(roundedZ(100.0f, 45.0f), 90.0f, 1e-3f);

    // The angle is that of the step from the first point to the second: (1, 1) to (0, 2) is (-1,
    // 1), which lies at 135 degrees. The 3D forms measure on the x-z plane and ignore y, and the
    // OnCircle forms answer in radians.
    EXPECT_FLOAT_EQ(MathHelper::AngleBetween(Vec2(0.0f), Vec2(0.0f, -1.0f)), -90.0f);
    EXPECT_FLOAT_EQ(MathHelper::AngleBetween(Vec2(1.0f, 1.0f), Vec2(0.0f, 2.0f)), 135.0f);
    EXPECT_FLOAT_EQ(MathHelper::AngleBetween3D(Vec3(0.0f), Vec3(0.0f, 1.0f, -1.0f)), -90.0f);
    EXPECT_FLOAT_EQ(MathHelper::AngleOnCircle(Vec2(1.0f), Vec2(1.0f, 3.0f)), Engine::Math::PI / 2.0f);
    EXPECT_FLOAT_EQ(MathHelper::AngleOnCircle3D(Vec3(0.0f), Vec3(-1.0f, 5.0f, 0.0f)), Engine::Math::PI);
}

TEST(MathHelper, VectorsAndCircles)
{
    // MoveInCircle is given no time, so it depends on this single step of half a second: 0.5 times
    // pi is the quarter turn expected below.
    Engine::Testing::World world(0.5);
    world.Step();
    // With x to the right and y up, the default is the clockwise perpendicular and false gives the
    // counterclockwise one.
    ExpectVec(MathHelper::PerpendicularVector2D(Vec3(1.0f, 0.0f, 0.0f)), {0.0f, -1.0f, 0.0f});
    ExpectVec(MathHelper::PerpendicularVector2D(Vec3(1.0f, 0.0f, 0.0f), false), {0.0f, 1.0f, 0.0f});
    // This angle is in degrees, unlike the circle helpers below, which take radians.
    ExpectVec(MathHelper::RotateDirectionByAngle(Vec3(1.0f, 0.0f, 0.0f), 90.0f), {0.0f, 1.0f, 0.0f});
    ExpectVec(MathHelper::DirectionTo(Vec3(1.0f), Vec3(1.0f, 1.0f, 4.0f)), {0.0f, 0.0f, 1.0f});
    ExpectVec(MathHelper::DirectionTo(Vec3(2.0f), Vec3(2.0f)), Vec3(0.0f)); // no direction: zero
    ExpectVec(MathHelper::Abs(Vec3(-1.0f, 2.0f, -3.0f)), {1.0f, 2.0f, 3.0f});
    // LookAt2D turns +Y to point away from the target.
    ExpectVec(Engine::Math::Rotate(MathHelper::LookAt2D(Vec3(0.0f), Vec3(0.0f, -5.0f, 0.0f)), Vec3(0, 1, 0)),
              {0.0f, 1.0f, 0.0f});
    ExpectVec(Engine::Math::Rotate(MathHelper::LookAt2D(Vec3(0.0f), Vec3(5.0f, 0.0f, 0.0f)), Vec3(0, 1, 0)),
              {-1.0f, 0.0f, 0.0f});

    // Half a second at pi/2 per second from angle 0: a quarter turn.
    ExpectVec(MathHelper::MoveInCircle(Vec3(1.0f, 1.0f, 9.0f), 2.0f, 0.0f, Engine::Math::PI),
              {1.0f, 3.0f, 0.0f});
    // The last flag reverses the direction, so the same quarter turn ends at -y.
    ExpectVec(MathHelper::MoveInCircle(Vec3(0.0f), 2.0f, 0.0f, Engine::Math::PI, true), {0.0f, -2.0f, 0.0f});
    // The centre's y of 7 is dropped. On a radius of 1, x is 1 + cos(pi) = 0 and z is 1 + sin(pi)
    // = 1.
    ExpectVec(MathHelper::MoveInCircleByAngle3D(Vec3(1.0f, 7.0f, 1.0f), 0.0f, Engine::Math::PI),
              {0.0f, 0.0f, 1.0f});
    ExpectVec(MathHelper::PointOnCircle(Vec3(0.0f, 0.0f, 5.0f), 0.0f), {1.0f, 0.0f, 0.0f});
    ExpectVec(MathHelper::PointOnCircle3D(Vec3(0.0f, 5.0f, 0.0f), Engine::Math::PI / 2.0f),
              {0.0f, 0.0f, 1.0f});
    // The length is not kept: a unit vector on the ground plane.
    ExpectVec(MathHelper::RotateByAngle(Vec3(3.0f, 4.0f, 0.0f), Engine::Math::PI / 2.0f), {0.0f, 0.0f, 1.0f});

    // A length of 5 against a limit of 2.5 is halved with its direction kept; a length equal to
    // the limit passes unchanged.
    ExpectVec(MathHelper::LimitMagnitude(Vec3(3.0f, 4.0f, 0.0f), 2.5f), {1.5f, 2.0f, 0.0f});
    ExpectVec(MathHelper::LimitMagnitude(Vec3(3.0f, 4.0f, 0.0f), 5.0f), {3.0f, 4.0f, 0.0f});
}

TEST(MathHelper, MappingAndPowers)
{
    EXPECT_FLOAT_EQ(MathHelper::MapFloatUnclamped(15.0f, 10.0f, 20.0f, 0.0f, 100.0f), 50.0f);
    // 30 lies two range widths past 10, which maps to 200 when nothing clamps it and to 100 when
    // the output range does.
    EXPECT_FLOAT_EQ(MathHelper::MapFloatUnclamped(30.0f, 10.0f, 20.0f, 0.0f, 100.0f), 200.0f);
    EXPECT_FLOAT_EQ(MathHelper::MapFloatClamped(30.0f, 10.0f, 20.0f, 0.0f, 100.0f), 100.0f);
    EXPECT_FLOAT_EQ(MathHelper::MapFloatClamped(0.0f, 10.0f, 20.0f, 0.0f, 100.0f), 0.0f);
    EXPECT_FLOAT_EQ(MathHelper::Remap(2.0f, 0.0f, 4.0f, 10.0f, 20.0f), 15.0f);
    EXPECT_FLOAT_EQ(MathHelper::KeyInterpolate(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
    EXPECT_FLOAT_EQ(MathHelper::KeyInterpolate(50.0f, 0.0f, 10.0f, 100.0f, 200.0f), 200.0f);
    EXPECT_EQ(MathHelper::LongPower(2, 0), 1);
    EXPECT_EQ(MathHelper::LongPower(2, 10), 1024);
    EXPECT_EQ(MathHelper::LongPower(-3, 3), -27);
    EXPECT_EQ(MathHelper::LongPower(2, 64), 0); // wraps
}

TEST(MathHelper, ClosestNodeAndPoint)
{
    Engine::Testing::World world;
    std::vector<Engine::Transform*> nodes;
    for (float x : {5.0f, -2.0f, 2.0f, 9.0f})
    {
        Engine::Transform& t = Engine::GameObject::Create("node").Transform();
        t.SetPosition({x, 0.0f, 0.0f});
        nodes.push_back(&t);
    }
    // The null entry has to be skipped. It also shifts the others by one, so nodes[2] is the node
    // at x = -2 and nodes[4] the one at x = 9.
    nodes.insert(nodes.begin(), nullptr);
    EXPECT_EQ(MathHelper::GetClosest(Vec3(0.0f), nodes), nodes[2]);      // -2 and 2 tie: the first wins
    EXPECT_EQ(MathHelper::GetClosest(Vec3(0.0f), nodes, 2.0f), nullptr); // strictly nearer only
    EXPECT_EQ(MathHelper::GetClosest(Vec3(8.0f, 0.0f, 0.0f), nodes, 2.0f), nodes[4]);

    const std::vector<Vec3> points = {{3.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
    EXPECT_EQ(MathHelper::GetClosest(Vec3(0.0f), points), points[1]);
    // An empty list is told apart by an x of negative infinity, since a zero vector could be a
    // real point.
    const Vec3 none = MathHelper::GetClosest(Vec3(0.0f), std::vector<Vec3>{});
    EXPECT_EQ(none.x, -std::numeric_limits<float>::infinity());
}

TEST(MathHelper, ColoursToAndFromText)
{
    // 0.5 times 255 is 127.5, which rounds up to 128, or 80 in hexadecimal.
    EXPECT_EQ(MathHelper::ColorToHex({1.0f, 0.0f, 0.5f, 2.0f}), "FF0080FF"); // clamped channels
    EXPECT_EQ(MathHelper::ColorToHex({-1.0f, 0.2f, 1.0f, 0.0f}), "0033FF00");
    EXPECT_EQ(MathHelper::HexToColor("FF000080"), Engine::Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    // The short form doubles each digit and is opaque. Text that is not hexadecimal gives
    // transparent black, without an error.
    EXPECT_EQ(MathHelper::HexToColor("0F0"), Engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(MathHelper::HexToColor("nope"), Engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    // The default tolerance accepts a difference of 0.01 and refuses 0.03, alpha included. The
    // comparison is strict: a difference equal to the tolerance counts as unequal.
    EXPECT_TRUE(MathHelper::AreColoursEqual({0.5f, 0.5f, 0.5f, 1.0f}, {0.51f, 0.49f, 0.5f, 1.0f}));
    EXPECT_FALSE(MathHelper::AreColoursEqual({0.5f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.5f, 0.97f}));
    EXPECT_FALSE(MathHelper::AreColoursEqual({0.0f, 0.0f, 0.0f, 1.0f}, {0.1f, 0.0f, 0.0f, 1.0f}, 0.1f));

    // A fixed seed makes the fifty colours the same in every run. The slack of 1e-4 covers the
    // conversion to RGB and back.
    Engine::Random::InitState(7);
    for (int i = 0; i < 50; ++i)
    {
        const Engine::Color c = MathHelper::MakeRandomColour();
        float h, s, v;
        Engine::Color::RGBToHSV(c, h, s, v);
        EXPECT_LE(h, 0.8f + 1e-4f);
        EXPECT_GE(s, 0.5f - 1e-4f);
        EXPECT_LE(s, 0.8f + 1e-4f);
        EXPECT_GE(v, 0.8f - 1e-4f);
        EXPECT_EQ(c.a, 1.0f);
    }
}
