/*
 * Checks a spline of cubic Bezier curves: evaluating points, spreading t by length, editing knots
 * and handles, looping and measuring, and then the drawer and placer that sample it. Most tests
 * use straight curves along X, where the expected numbers can be worked out by hand. SplineFixture
 * turns a point list into a component and brings its modes and length distribution into line with
 * the points. That distribution is stored, so a later change in the number of curves needs a new
 * CalculateDistribution before distributed evaluation.
 */
#include "gameplay/kit/Spline.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "gameplay/kit/SplineDrawer.h"
#include "gameplay/kit/SplinePlacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace
{
using Engine::Vec3;
using PXGameplay::BezierControlPointMode;
using PXGameplay::Spline;

// The tolerance is absolute and applies to each component by itself, not to the distance between
// the points.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Straight curves along X: every handle a third of the way, so the curve parameter is its distance.
std::vector<Vec3> StraightCurves(const std::vector<float>& lengths)
{
    // n lengths give 3n + 1 points, as neighbouring curves share a knot: {1, 3} gives x = 0, 1/3,
    // 2/3, 1, 2, 3, 4. A length of 0 puts all four points of its curve in one place.
    std::vector<Vec3> points{{0.0f, 0.0f, 0.0f}};
    float x = 0.0f;
    for (float length : lengths)
    {
        points.push_back({x + length / 3.0f, 0.0f, 0.0f});
        points.push_back({x + 2.0f * length / 3.0f, 0.0f, 0.0f});
        x += length;
        points.push_back({x, 0.0f, 0.0f});
    }
    return points;
}

class SplineFixture : public ::testing::Test
{
protected:
    // Without points the spline keeps its reset shape, a straight curve from x = 1 to x = 4.
    Spline& MakeSpline(std::vector<Vec3> points = {}, bool loop = false)
    {
        Engine::GameObject& object = Engine::GameObject::Create("Path");
        Spline& spline = object.AddComponent<Spline>(); // Awake: the reset spline and its distribution
        if (!points.empty())
        {
            // Counted before the points are moved away. Every third point is a knot, so 7 points
            // have 3 knots, and each knot needs one mode.
            const size_t knots = (points.size() - 1) / 3 + 1;
            spline.SetPoints(std::move(points));
            // Free modes keep the given handles where they are; the other modes would tie opposite
            // handles together.
            spline.SetModes(std::vector<BezierControlPointMode>(knots, BezierControlPointMode::Free));
            // The distribution made when the component was added belongs to the reset spline's
            // single curve and has to be replaced.
            spline.CalculateDistribution();
        }
        if (loop)
            spline.SetLoop(true);
        return spline;
    }

    Engine::Testing::World world;
};

TEST_F(SplineFixture, AResetSplineIsOneStraightCurveAndTIsClamped)
{
    Spline& spline = MakeSpline();
    EXPECT_EQ(spline.CurveCount(), 1);
    EXPECT_EQ(spline.ControlPointCount(), 4);
    struct Case
    {
        float t;
        Vec3 expected;
        const char* what;
    };
    // The reset curve is even, so x is 1 + 3t. NaN is listed on its own because it compares false
    // with both bounds and would slip through a clamp made of plain comparisons.
    const Case cases[] = {
        {0.0f, {1, 0, 0}, "t = 0 is the first knot"},
        {0.5f, {2.5f, 0, 0}, "t = 0.5 is halfway"},
        {1.0f, {4, 0, 0}, "t = 1 is the last knot"},
        {7.0f, {4, 0, 0}, "t past 1 is the last knot"},
        {-3.0f, {1, 0, 0}, "t below 0 is the first knot"},
        {std::numeric_limits<float>::quiet_NaN(), {1, 0, 0}, "NaN counts as the start"},
    };
    for (const Case& c : cases)
        ExpectNear(spline.GetPoint(c.t), c.expected, c.what);
}

TEST_F(SplineFixture, DistributedEvaluationMapsTByLengthShare)
{
    Spline& spline = MakeSpline(StraightCurves({1.0f, 3.0f}));
    spline.SetDistributedEvaluation(true);
    ASSERT_EQ(spline.SegmentDistribution().size(), 2u);
    // Entries are each curve's own share and not running totals: lengths 1 and 3 out of 4 give
    // 0.25 and 0.75.
    EXPECT_NEAR(spline.SegmentDistribution()[0], 0.25f, 1e-3f);
    struct Case
    {
        float t;
        float x;
        const char* what;
    };
    // For t = 0.625 the first curve's share is taken off and the rest divided by the second's:
    // (0.625 - 0.25) / 0.75 = 0.5, halfway along the second curve, so x = 1 + 0.5 * 3 = 2.5.
    const Case cases[] = {
        {0.25f, 1.0f, "a quarter of the length ends the first curve"},
        {0.125f, 0.5f, "halfway along the first curve"},
        {0.625f, 2.5f, "halfway along the second curve"},
        {0.9999f, 3.9996f, "just under 1 stays on the last curve"},
        {-1.0f, 0.0f, "below 0 is the start"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(spline.GetPoint(c.t).x, c.x, 2e-3f) << c.what;
    // The same t of 0.25 gives x = 1 with distribution on. Without it, 0.25 * 2 curves = 0.5,
    // halfway along the first curve.
    EXPECT_NEAR(spline.GetPointInternal(0.25f, false).x, 0.5f, 1e-4f) << "plain t gives each curve half";
}

TEST_F(SplineFixture, CurvesOfNoLengthNeverDivideByZero)
{
    // A middle curve of no length, and a whole spline with every point in one place.
    Spline& withGap = MakeSpline(StraightCurves({1.0f, 0.0f, 1.0f}));
    withGap.SetDistributedEvaluation(true);
    EXPECT_FLOAT_EQ(withGap.SegmentDistribution()[1], 0.0f);
    // With shares 0.5, 0 and 0.5, t = 0.5 falls right on the empty curve, where dividing by its
    // share would be 0 / 0.
    for (float t : {0.0f, 0.3f, 0.5f, 0.7f, 1.0f})
        EXPECT_TRUE(std::isfinite(withGap.GetPoint(t).x)) << t;
    // The third curve covers t from 0.5 to 1, so 0.75 is its middle: x = 1 + 0.5 = 1.5.
    EXPECT_NEAR(withGap.GetPoint(0.75f).x, 1.5f, 2e-3f) << "the empty curve is stepped over";

    // Seven equal points make two curves. Their total length is 0, so shares cannot come from
    // dividing by it.
    Spline& point = MakeSpline(std::vector<Vec3>(7, Vec3{2.0f, 0.0f, 0.0f}));
    point.SetDistributedEvaluation(true);
    EXPECT_FLOAT_EQ(point.SegmentDistribution()[0], 0.5f) << "equal shares for a spline of no length";
    ExpectNear(point.GetPoint(0.4f), {2, 0, 0}, "a point spline stays on its point");
    EXPECT_NEAR(point.GetLengthApproximately(0.0f, 1.0f, 100.0f), 0.0f, 1e-4f);
}

TEST_F(SplineFixture, MisuseIsAnErrorNamingTheIndexNotAnOutOfRangeRead)
{
    Spline& spline = MakeSpline(StraightCurves({1.0f, 1.0f}));
    // Two curves have points 0 to 6, so 7 is the first index past the end.
    EXPECT_THROW(spline.GetControlPoint(7), std::out_of_range);
    EXPECT_THROW(spline.SetControlPoint(-1, {}), std::out_of_range);
    EXPECT_THROW(spline.SetControlPointMode(9, BezierControlPointMode::Aligned), std::out_of_range);
    try
    {
        spline.GetControlPoint(12);
        FAIL() << "no error";
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_NE(std::string(e.what()).find("point 12"), std::string::npos) << e.what();
    }

    // A distribution made for two curves does not answer for three.
    spline.SetDistributedEvaluation(true);
    spline.AddPointAtIndex(1);
    EXPECT_EQ(spline.CurveCount(), 3);
    // Two shares are stored for three curves now, and evaluating reports this instead of using the
    // stale shares. Calculating again is enough to recover.
    EXPECT_THROW(spline.GetPoint(0.5f), Engine::InvalidOperationError);
    spline.CalculateDistribution();
    EXPECT_NO_THROW(spline.GetPoint(0.5f));

    // Setting such a short list and calculating its distribution raise no error; the error comes
    // when a point is asked for.
    Spline& empty = MakeSpline({{0, 0, 0}, {1, 0, 0}});
    EXPECT_THROW(empty.GetPoint(0.5f), Engine::InvalidOperationError) << "two points make no curve";
}

TEST_F(SplineFixture, KnotsCarryTheirHandlesAndModesHoldTheOppositeHandle)
{
    // Two curves meeting at knot 3, handles at 2 and 4.
    const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0},
                                   {4, 1, 0}, {5, 0, 0}, {6, 0, 0}};
    struct Case
    {
        BezierControlPointMode mode;
        Vec3 expectedOpposite; // point 4 after handle 2 moves to (2, 1, 0)
        const char* what;
    };
    const float length = std::sqrt(2.0f); // |point 4 - knot|
    // Handle 2 at (2, 1, 0) lies (-1, 1, 0) from the knot, so the opposite direction is (1, -1, 0)
    // / sqrt(2). Handle 2 and point 4 are both sqrt(2) away from the knot, so keeping the own
    // length and copying the other one both give (4, -1, 0).
    const Case cases[] = {
        {BezierControlPointMode::Free, {4, 1, 0}, "free handles stay put"},
        {BezierControlPointMode::Aligned, Vec3{3, 0, 0} + Vec3{1, -1, 0} / std::sqrt(2.0f) * length,
         "aligned: opposite direction, own length"},
        {BezierControlPointMode::Mirrored, {4, -1, 0}, "mirrored: opposite direction and the same length"},
    };
    for (const Case& c : cases)
    {
        Spline& spline = MakeSpline(points);
        spline.SetControlPointMode(3, BezierControlPointMode::Free);
        // The index is that of a control point, not of a knot: point 3 is knot 1, and its mode
        // also governs the handles at 2 and 4.
        spline.SetControlPointMode(3, c.mode);
        spline.SetControlPoint(3, {3, 0, 0}); // re-applied knot: no move
        spline.SetControlPoint(2, {2, 1, 0});
        ExpectNear(spline.GetControlPoint(4), c.expectedOpposite, c.what);
        EXPECT_EQ(spline.GetControlPointMode(4), c.mode) << "points 2, 3 and 4 share knot 1";
    }

    Spline& spline = MakeSpline(points);
    // The knot moves by (0, 2, 0) and both handles get the same shift, so handle 4 goes from (4,
    // 1, 0) to (4, 3, 0).
    spline.SetControlPoint(3, {3, 2, 0});
    ExpectNear(spline.GetControlPoint(2), {2, 2, 0}, "the knot's left handle moves with it");
    ExpectNear(spline.GetControlPoint(4), {4, 3, 0}, "the knot's right handle moves with it");

    // The end knots of an open spline are never constrained.
    spline.SetControlPointMode(0, BezierControlPointMode::Mirrored);
    // Knot 0 of an open spline has a handle on one side only, so even in Mirrored mode there is no
    // partner to move.
    spline.SetControlPoint(1, {1, 5, 0});
    ExpectNear(spline.GetControlPoint(1), {1, 5, 0}, "open end handle stays");
    ExpectNear(spline.GetControlPoint(6), {6, 0, 0}, "nothing mirrored across the open ends");
}

TEST_F(SplineFixture, ALoopKeepsItsEndsTogether)
{
    Spline& spline =
        MakeSpline({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {2, -1, 0}, {1, -1, 0}, {0, 0, 0}},
                   /*loop=*/true);
    spline.SetControlPointMode(0, BezierControlPointMode::Mirrored);
    EXPECT_EQ(spline.GetControlPointMode(6), BezierControlPointMode::Mirrored)
        << "the last knot is the first";
    spline.SetControlPoint(0, {0, 0, 1});
    ExpectNear(spline.GetControlPoint(6), {0, 0, 1}, "the last point follows the first");
    // Knot 0 stands at (0, 0, 1) after the move above, and mirroring (1, 2, 1) through it gives 2
    // * (0, 0, 1) - (1, 2, 1) = (-1, -2, 1). Across the seam, point 5 is the handle opposite point
    // 1.
    spline.SetControlPoint(1, {1, 2, 1});
    ExpectNear(spline.GetControlPoint(5), {-1, -2, 1}, "knot 0 mirrors across the seam");
}

TEST_F(SplineFixture, AddingAKnotSplitsACurveAtItsMiddle)
{
    Spline& spline = MakeSpline(StraightCurves({4.0f}));
    // With one curve, knot number 1 is the only one accepted; 0 and 5 are ignored without an
    // error.
    spline.AddPointAtIndex(0);
    spline.AddPointAtIndex(5);
    EXPECT_EQ(spline.CurveCount(), 1) << "knot numbers outside 1 … CurveCount do nothing";
    spline.AddPointAtIndex(1);
    // A new knot brings two handles along, so the count grows by three, from 4 to 7. On this curve
    // from 0 to 4 the handles land at 1 and 3, halfway to the neighbouring knots.
    ASSERT_EQ(spline.ControlPointCount(), 7);
    ExpectNear(spline.GetControlPoint(3), {2, 0, 0}, "the new knot");
    ExpectNear(spline.GetControlPoint(2), {1, 0, 0}, "its left handle");
    ExpectNear(spline.GetControlPoint(4), {3, 0, 0}, "its right handle");
    ExpectNear(spline.GetControlPoint(6), {4, 0, 0}, "the old end knot");
    EXPECT_EQ(spline.GetControlPointMode(6), BezierControlPointMode::Free);
}

TEST_F(SplineFixture, AccuracyLengthsAndTheClosestSample)
{
    struct Case
    {
        float accuracy;
        float step;
    };
    // The step is 1 / accuracy with the accuracy held within limits: 0, -4 and 2 count as 5, and
    // 5000 counts as 1000. That also keeps 0 from being a divisor.
    const Case cases[] = {{0.0f, 0.2f}, {-4.0f, 0.2f}, {2.0f, 0.2f}, {100.0f, 0.01f}, {5000.0f, 0.001f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Spline::AccuracyToStepSize(c.accuracy), c.step) << c.accuracy;

    Spline& spline = MakeSpline(StraightCurves({1.0f, 3.0f}));
    EXPECT_NEAR(spline.GetLengthApproximately(0.0f, 1.0f, 100.0f), 4.0f, 1e-3f);
    // These bounds are plain t, where each of the two curves takes half, so 0.5 to 1 is the whole
    // second curve of length 3.
    EXPECT_NEAR(spline.GetLengthApproximately(1.0f, 0.5f, 100.0f), 3.0f, 1e-3f) << "bounds in either order";
    EXPECT_FLOAT_EQ(spline.GetLengthApproximately(0.3f, 0.3f, 100.0f), 0.0f);
    EXPECT_NEAR(spline.GetLengthApproximately(-2.0f, 0.5f, 100.0f), 1.0f, 1e-3f) << "bounds clamped";

    // With accuracy 10 the samples are 0, 0.1, …, 0.9: the end of the spline is never the answer.
    float t = 0.0f;
    const Vec3 closest = spline.FindClosestPoint({10, 0, 0}, t, 10.0f);
    // The true closest point is the end at x = 4, but the last sample is t = 0.9 at x = 1 + 0.8 *
    // 3 = 3.4.
    EXPECT_NEAR(t, 0.9f, 1e-5f);
    EXPECT_NEAR(closest.x, spline.GetPoint(0.9f).x, 1e-5f);
    // The samples around x = 2.3 are 2.2 at t = 0.7 and 2.8 at t = 0.8, so 0.7 is nearer.
    spline.FindClosestPoint({2.3f, 0.3f, 0}, t, 10.0f);
    EXPECT_NEAR(t, 0.7f, 1e-5f) << "x = 2.2 lies at plain t = 0.7 (the second curve starts at x = 1)";
}

TEST_F(SplineFixture, WorldSpacePointsGoThroughTheObject)
{
    Spline& spline = MakeSpline();
    spline.Transform().SetPosition({10, 0, 0});
    spline.SetIsInWorldSpace(true);
    ExpectNear(spline.GetPoint(0.0f), {11, 0, 0}, "world point");
    // In world space the setter takes a world position and takes the object's offset of 10 off
    // again, while GetControlPoint returns the local value.
    spline.SetControlPoint(3, {20, 0, 0});
    ExpectNear(spline.GetControlPoint(3), {10, 0, 0}, "stored in local space");
    ExpectNear(Spline::GetFirstDerivative({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0.5f), {3, 0, 0},
               "derivative of an even straight curve");
    // At t = 0 the velocity is 3 * (point 1 - point 0) = 3 * (2 - 1). Moving point 3 above leaves
    // both of these where they were.
    ExpectNear(spline.GetVelocity(0.0f), {3, 0, 0}, "velocity is a direction, not moved by the position");
}

TEST_F(SplineFixture, TheDrawerLinesTheSplineAndThePlacerPlacesCopies)
{
    Spline& spline = MakeSpline();
    Engine::GameObject& drawerObject = Engine::GameObject::Create("Drawer");
    auto& drawer = drawerObject.AddComponent<PXGameplay::SplineDrawer>();
    drawer.SetSpline(&spline);

    Engine::GameObject& marker = Engine::GameObject::Create("Marker");
    Engine::GameObject& placerObject = Engine::GameObject::Create("Placer");
    auto& placer = placerObject.AddComponent<PXGameplay::SplinePlacer>();
    placer.SetSpline(&spline);
    placer.SetObjectToSpawn(&marker);
    placer.SetFaceDirection(true, PXGameplay::DirectionVector::UP);
    // The line and the copies are looked up after this frame, once both components have had their
    // turn to build them.
    world.Step();

    ASSERT_TRUE(drawer.Line());
    const Engine::LineRenderer& line = *drawer.Line();
    EXPECT_EQ(line.GameObject().Name(), "LineRender");
    // 101 positions are 100 equal steps with both ends included, so position k is at t = k / 100
    // and position 50 at x = 2.5.
    ASSERT_EQ(line.PositionCount(), 101);
    ExpectNear(line.GetPosition(0), {1, 0, 0}, "first sample");
    ExpectNear(line.GetPosition(50), {2.5f, 0, 0}, "middle sample", 1e-3f);
    ExpectNear(line.GetPosition(100), {4, 0, 0}, "last sample", 1e-3f);

    // Three copies are spaced by thirds of t beginning at 0, so none stands on the end knot at x =
    // 4.
    ASSERT_EQ(placerObject.Transform().ChildCount(), 3);
    const float xs[] = {1.0f, 2.0f, 3.0f}; // t = 0, 1/3, 2/3 on the even straight curve
    for (int32_t k = 0; k < 3; ++k)
    {
        const Engine::Transform& copy = placerObject.Transform().GetChild(k);
        EXPECT_NEAR(copy.Position().x, xs[k], 1e-4f) << k;
        ExpectNear(copy.Forward(), {1, 0, 0}, "faces along the spline");
    }
}
} // namespace
