/*
 * Checks the seeded generator and the global random stream built on the same algorithm. Seeds are
 * tied to fixed states and raw draws first, then to the floats and ints derived from them, so a
 * mismatch shows which stage broke. Later tests cover saving and replaying the state, the limits
 * of the ranges, the evenness of the geometric shapes and the colour ranges. Each generator holds
 * its own state, while the global stream is shared by the process, so the last test saves it on
 * entry and puts it back at the end.
 */
#include "engine/math/Random.h"
#include "engine/math/RandomGenerator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <stdexcept>

namespace
{
using Engine::RandomGenerator;
using Engine::RandomState;
using Engine::Vec3;

float Length(const Vec3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
} // namespace

// These literals were worked out from the algorithm by hand (xorshift128, state spread by
// s' = 1812433253 s + 1), not read back from this code: they pin the sequence on every machine.
TEST(RandomGenerator, SeedsGiveTheSameSequenceEverywhere)
{
    struct Case
    {
        int32_t seed;
        RandomState state;
        uint32_t first[4];
    };
    // The seed, read as unsigned, is the first state word, so -1 starts at 4294967295. With seed 0
    // the first word adds nothing to the first draw, which is just the last word mixed with its
    // own high bits: 1900727103 ^ (1900727103 >> 19) = 1900725526.
    const Case cases[] = {
        {42,
         {42u, 3107752595u, 1225807616u, 4076950273u},
         {4076870683u, 2922739962u, 1700172395u, 2620808347u}},
        {0, {0u, 1u, 1812433254u, 1900727103u}, {1900725526u, 1900725046u, 559298752u, 107093222u}},
        {-1,
         {4294967295u, 2482534044u, 1724139405u, 110473122u},
         {110471304u, 1451848272u, 305508131u, 3111582328u}},
    };
    for (const Case& c : cases)
    {
        RandomGenerator g(c.seed);
        EXPECT_EQ(g.State(), c.state) << c.seed;
        for (uint32_t expected : c.first)
            EXPECT_EQ(g.NextUInt(), expected) << c.seed;
    }

    RandomGenerator g(42);
    // The low 23 bits of 4076870683 are 7195, and 7195 / 8388607 is about 0.00085771. Dividing by
    // the largest 23-bit value, not by 2^23, lets the result reach exactly 1.
    EXPECT_EQ(g.Value(), 0.0008577109547331929f); // (4076870683 & 0x7FFFFF) / 8388607
    EXPECT_EQ(g.Value(), 0.41775447130203247f);
    EXPECT_EQ(g.Value(), 0.6763433814048767f);

    // The three floats above advanced the state, so it is seeded again to make the ints start from
    // the first raw draw: 4076870683 % 90 = 13, which gives 23.
    g.InitState(42);
    for (int32_t expected : {23, 52, 45, 77, 84}) // 10 + raw % 90
        EXPECT_EQ(g.Range(10, 100), expected);
}

TEST(RandomGenerator, StateSavesAndReplays)
{
    RandomGenerator g(7);
    // One draw first, so that the saved state is one from mid-sequence and not simply what the
    // seed produces.
    g.NextUInt();
    const RandomState saved = g.State();
    // Different kinds of draw are mixed, so the replay matches only if they are repeated in the
    // same order and nothing they depend on lives outside the saved state.
    const float a = g.Value();
    const int32_t b = g.Range(0, 1000);
    const Vec3 c = g.InsideUnitSphere();
    g.SetState(saved);
    EXPECT_EQ(g.Value(), a);
    EXPECT_EQ(g.Range(0, 1000), b);
    EXPECT_EQ(g.InsideUnitSphere(), c);

    // Xorshift can never leave a state of four zeros and would return 0 forever, so a default-made
    // state is refused.
    EXPECT_THROW(g.SetState(RandomState{}), std::invalid_argument);
    g.SetState(saved); // still usable
    EXPECT_EQ(g.Value(), a);
}

TEST(RandomGenerator, RangesHoldOverManyDraws)
{
    RandomGenerator g(12345);
    std::set<int32_t> seen;
    for (int i = 0; i < 5000; ++i)
    {
        // The int range leaves out its upper bound, so the values are -3 to 3; the float range
        // below may return either bound.
        const int32_t n = g.Range(-3, 4);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 4);
        seen.insert(n);

        const float f = g.Range(2.0f, 5.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 5.0f);
        // Float bounds may come in either order, unlike the int range, which returns its first
        // argument when the bounds are reversed.
        const float reversed = g.Range(5.0f, 2.0f);
        ASSERT_GE(reversed, 2.0f);
        ASSERT_LE(reversed, 5.0f);
        const float v = g.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);

        // The span is 4294967295, too wide for a signed 32-bit int, so the width has to be worked
        // out unsigned.
        const int32_t wide = g.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    EXPECT_EQ(seen.size(), 7u); // every value of the range comes up

    // An empty int range returns its minimum instead of taking a remainder by zero.
    EXPECT_EQ(g.Range(5, 5), 5);
    EXPECT_EQ(g.Range(5, 3), 5);
    EXPECT_EQ(g.Range(1.5f, 1.5f), 1.5f);
}

// Uniformity checks with wide margins (n = 20000: the standard error of a 0.25 fraction is 0.003).
TEST(RandomGenerator, ShapesAreUniform)
{
    RandomGenerator g(99);
    const int n = 20000;
    int innerBall = 0;
    int sphereCap = 0;
    int rotatedCap = 0;
    int innerDisc = 0;
    for (int i = 0; i < n; ++i)
    {
        const Vec3 inside = g.InsideUnitSphere();
        ASSERT_LE(Length(inside), 1.0f);
        innerBall += Length(inside) < 0.5f ? 1 : 0;

        const Vec3 on = g.OnUnitSphere();
        ASSERT_NEAR(Length(on), 1.0f, 1e-5f);
        sphereCap += on.z > 0.5f ? 1 : 0;

        const Engine::Quat q = g.RotationUniform();
        ASSERT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0f, 1e-5f);
        // Turns the z axis and looks at the y it lands on, so a rotation that favours some
        // directions shows up here even though its quaternion has unit length.
        rotatedCap += (q * Vec3(0, 0, 1)).y > 0.5f ? 1 : 0;

        const Engine::Vec2 disc = g.InsideUnitCircle();
        ASSERT_LE(disc.x * disc.x + disc.y * disc.y, 1.0f);
        // Compares squared lengths: 0.25 is the square of radius 0.5, and also that disc's share
        // of the area.
        innerDisc += disc.x * disc.x + disc.y * disc.y < 0.25f ? 1 : 0;
    }
    EXPECT_NEAR(innerBall / double(n), 0.125, 0.015); // volume of the half-radius ball
    EXPECT_NEAR(sphereCap / double(n), 0.25, 0.015);  // area of the cap above z = 0.5
    EXPECT_NEAR(rotatedCap / double(n), 0.25, 0.015); // a uniform rotation sends forward anywhere
    EXPECT_NEAR(innerDisc / double(n), 0.25, 0.015);  // area of the half-radius disc
}

TEST(RandomGenerator, ColorHSVStaysInItsRanges)
{
    RandomGenerator g(3);
    for (int i = 0; i < 500; ++i)
    {
        const Engine::Color c = g.ColorHSV(0.1f, 0.2f, 0.5f, 0.6f, 0.7f, 0.9f, 0.25f, 0.5f);
        float h, s, v;
        Engine::Color::RGBToHSV(c, h, s, v);
        // The slack covers rounding on the way from HSV to RGB and back. Alpha takes no part in
        // that conversion, so its bounds are checked exactly.
        ASSERT_GE(h, 0.1f - 1e-4f);
        ASSERT_LE(h, 0.2f + 1e-4f);
        ASSERT_GE(s, 0.5f - 1e-4f);
        ASSERT_LE(s, 0.6f + 1e-4f);
        ASSERT_GE(v, 0.7f - 1e-4f);
        ASSERT_LE(v, 0.9f + 1e-4f);
        ASSERT_GE(c.a, 0.25f);
        ASSERT_LE(c.a, 0.5f);
    }
    EXPECT_EQ(g.ColorHSV().a, 1.0f);
}

TEST(Random, GlobalStreamIsTheGeneratorAlgorithm)
{
    const RandomState before = Engine::Random::State();
    Engine::Random::InitState(42);
    RandomGenerator reference(42);
    EXPECT_EQ(Engine::Random::Value(), reference.Value());
    EXPECT_EQ(Engine::Random::Range(0, 10), reference.Range(0, 10));
    EXPECT_EQ(Engine::Random::OnUnitSphere(), reference.OnUnitSphere());

    // A separate generator does not advance the global stream.
    const RandomState mid = Engine::Random::State();
    // Uses the same seed as the global stream, so any shared state would be disturbed by the draw
    // that follows.
    RandomGenerator other(42);
    other.Value();
    EXPECT_EQ(Engine::Random::State(), mid);

    const float next = Engine::Random::Value();
    Engine::Random::SetState(mid);
    EXPECT_EQ(Engine::Random::Value(), next);
    Engine::Random::SetState(before);
}
