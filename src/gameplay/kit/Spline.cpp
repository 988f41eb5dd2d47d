/*
 * Evaluates and edits a chain of cubic Bezier curves in which neighbours share a knot, so n curves
 * take 3n + 1 points and n + 1 modes. Point edits end in EnforceMode, which lines up the handle
 * opposite the edited one, while evaluation goes through LocateCurve, which turns the whole-spline
 * t into a first point and a local parameter u. Points are stored in local space. SetControlPoint,
 * SetPoints and AddPointAtIndex do not refresh the length shares, so CalculateDistribution must
 * follow them when distributed evaluation is on.
 */
#include "gameplay/kit/Spline.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace PXGameplay
{
namespace
{
using Engine::Vec3;

float Clamp01(float t)
{
    // NaN counts as the start, like any t below 0.
    return t > 0.0f ? std::min(t, 1.0f) : 0.0f;
}
} // namespace

void Spline::Awake()
{
    // The points must exist before they are measured. The length shares are not among the
    // ENGINE_FIELDS, so they are built here from the points.
    InitSpline();
    CalculateDistribution();
}

void Spline::CheckPointIndex(int32_t index, const char* operation) const
{
    if (index < 0 || index >= ControlPointCount())
        throw std::out_of_range("Spline \"" + GameObject().Name() + "\": " + operation + " of point " +
                                std::to_string(index) + ", but it has " +
                                std::to_string(ControlPointCount()) + " points");
}

int32_t Spline::CheckedModeIndex(int32_t index, const char* operation) const
{
    CheckPointIndex(index, operation);
    // A knot and the handles on both sides of it share one mode: points 2, 3 and 4 all give knot
    // 1, while points 0 and 1 give knot 0.
    const int32_t knot = (index + 1) / 3;
    if (knot >= static_cast<int32_t>(m_modes.size()))
        throw std::out_of_range("Spline \"" + GameObject().Name() + "\": " + operation + " of point " +
                                std::to_string(index) + " needs the mode of knot " + std::to_string(knot) +
                                ", but it has " + std::to_string(m_modes.size()) + " modes");
    return knot;
}

Vec3 Spline::GetControlPoint(int32_t index) const
{
    CheckPointIndex(index, "GetControlPoint");
    return m_points[static_cast<size_t>(index)];
}

void Spline::SetControlPoint(int32_t index, Vec3 point)
{
    CheckPointIndex(index, "SetControlPoint");
    if (m_isInWorldSpace)
        point = Transform().InverseTransformPoint(point);
    SetControlPointLocal(index, point);
}

// Expects a checked index and a local-space point. Moving a knot carries its handles along by the
// same delta, which keeps the shape around it; moving a handle leaves the knot in place.
void Spline::SetControlPointLocal(int32_t index, Vec3 point)
{
    const int32_t count = ControlPointCount();
    const auto move = [&](int32_t i, Vec3 delta)
    {
        if (i >= 0 && i < count)
            m_points[static_cast<size_t>(i)] += delta;
    };
    if (index % 3 == 0)
    {
        const Vec3 delta = point - m_points[static_cast<size_t>(index)];
        // On a loop the first and last points are the same knot, so both are written and the
        // handles on both sides of the seam move. With 7 points, moving point 0 also shifts points
        // 1 and 5 and sets point 6.
        if (m_loop && index == 0)
        {
            move(1, delta);
            move(count - 2, delta);
            m_points.back() = point;
        }
        else if (m_loop && index == count - 1)
        {
            m_points.front() = point;
            move(1, delta);
            move(index - 1, delta);
        }
        else
        {
            move(index - 1, delta);
            move(index + 1, delta);
        }
    }
    m_points[static_cast<size_t>(index)] = point;
    EnforceMode(index);
}

BezierControlPointMode Spline::GetControlPointMode(int32_t index) const
{
    return m_modes[static_cast<size_t>(CheckedModeIndex(index, "GetControlPointMode"))];
}

void Spline::SetControlPointMode(int32_t index, BezierControlPointMode mode)
{
    const int32_t knot = CheckedModeIndex(index, "SetControlPointMode");
    m_modes[static_cast<size_t>(knot)] = mode;
    // The first and last knots of a loop coincide, so they must carry the same mode.
    if (m_loop)
    {
        if (knot == 0)
            m_modes.back() = mode;
        else if (knot == static_cast<int32_t>(m_modes.size()) - 1)
            m_modes.front() = mode;
    }
    EnforceMode(index);
}

void Spline::EnforceMode(int32_t index)
{
    const int32_t knot = CheckedModeIndex(index, "EnforceMode");
    const BezierControlPointMode mode = m_modes[static_cast<size_t>(knot)];
    const int32_t lastKnot = static_cast<int32_t>(m_modes.size()) - 1;
    // An end knot of an open spline has a handle on one side only, so there is no opposite one to
    // line up.
    if (mode == BezierControlPointMode::Free || (!m_loop && (knot == 0 || knot == lastKnot)))
        return;
    const int32_t count = ControlPointCount();
    const int32_t middle = knot * 3;
    // At the seam of a loop the neighbour index wraps past the duplicated end point: with 7
    // points, -1 becomes 5 and 7 becomes 1.
    const auto before = [&](int32_t i) { return i < 0 ? count - 2 : i; };
    const auto after = [&](int32_t i) { return i >= count ? 1 : i; };
    int32_t fixed = 0;
    int32_t enforced = 0;
    // The handle just edited stays where it was put; the opposite one follows.
    if (index <= middle)
    {
        fixed = before(middle - 1);
        enforced = after(middle + 1);
    }
    else
    {
        fixed = after(middle + 1);
        enforced = before(middle - 1);
    }
    // A loop of fewer than two curves has no opposite handle to hold.
    if (middle >= count || fixed < 0 || fixed >= count || enforced < 0 || enforced >= count)
        return;
    const Vec3 centre = m_points[static_cast<size_t>(middle)];
    // The tangent points from the fixed handle through the knot. With the knot at the origin, the
    // fixed handle at (-2, 0, 0) and the other one 5 away, Mirrored puts that one at (2, 0, 0),
    // while Aligned keeps its distance and gives (5, 0, 0).
    Vec3 tangent = centre - m_points[static_cast<size_t>(fixed)];
    if (mode == BezierControlPointMode::Aligned)
        tangent = Engine::Math::Normalize(tangent) *
                  Engine::Math::Distance(centre, m_points[static_cast<size_t>(enforced)]);
    m_points[static_cast<size_t>(enforced)] = centre + tangent;
}

// Switching the loop off leaves the points and modes as they stand; only switching it on changes
// them.
void Spline::SetLoop(bool loop)
{
    m_loop = loop;
    if (!loop || m_points.empty())
        return;
    if (!m_modes.empty())
        m_modes.back() = m_modes.front();
    // Re-applying point 0 puts the last point on it and holds knot 0's handles to its mode.
    SetControlPointLocal(0, m_points.front());
}

void Spline::LocateCurve(float t, bool distributedEvaluation, int32_t& first, float& u) const
{
    const int32_t n = CurveCount();
    if (n < 1)
        throw Engine::InvalidOperationError("Spline \"" + GameObject().Name() + "\" has " +
                                            std::to_string(ControlPointCount()) +
                                            " control points, no whole curve to evaluate");
    // The end belongs to the last curve at u = 1; taking the floor there would name a curve past
    // the last one.
    if (t >= 1.0f)
    {
        first = 3 * (n - 1);
        u = 1.0f;
        return;
    }
    t = Clamp01(t);
    float curveT = t;
    if (distributedEvaluation)
    {
        if (static_cast<int32_t>(m_segmentDistribution.size()) != n)
            throw Engine::InvalidOperationError(
                "Spline \"" + GameObject().Name() + "\": the length distribution holds " +
                std::to_string(m_segmentDistribution.size()) + " shares for " + std::to_string(n) +
                " curves; call CalculateDistribution() after changing the points");
        // Walk the length shares up to the curve that holds t. The walk stops at the last curve, so
        // shares that sum to a little under 1 cannot run past it, and a curve of no length (a share
        // of 0) is stepped over rather than divided by.
        int32_t k = 0;
        float accumulated = m_segmentDistribution[0];
        while (accumulated < t && k < n - 1)
        {
            ++k;
            accumulated += m_segmentDistribution[static_cast<size_t>(k)];
        }
        // Here accumulated includes curve k, so subtracting its share gives where the curve
        // starts. With shares 0.25 and 0.75, t = 0.5 stops at k = 1, within is 0.25 / 0.75 =
        // 0.333, and curveT becomes 1.333 / 2 = 0.667, which ends as first = 3 and u = 0.333.
        const float share = m_segmentDistribution[static_cast<size_t>(k)];
        const float within = share > 0.0f ? Clamp01((t - (accumulated - share)) / share) : 0.0f;
        curveT = (static_cast<float>(k) + within) / static_cast<float>(n);
    }
    curveT = Clamp01(curveT) * static_cast<float>(n);
    const float whole = std::floor(curveT);
    // A t just under 1 can still reach n here, for instance when within is clamped to 1 on the
    // last curve.
    if (whole >= static_cast<float>(n))
    {
        first = 3 * (n - 1);
        u = 1.0f;
        return;
    }
    first = 3 * static_cast<int32_t>(whole);
    u = curveT - whole;
}

Vec3 Spline::GetPoint(float t) const
{
    const Vec3 local = GetPointInternal(t, m_distributedEvaluation);
    return m_isInWorldSpace ? Transform().TransformPoint(local) : local;
}

Vec3 Spline::GetPointInternal(float t, bool distributedEvaluation) const
{
    int32_t i = 0;
    float u = 0.0f;
    LocateCurve(t, distributedEvaluation, i, u);
    const auto p = [&](int32_t k) { return m_points[static_cast<size_t>(i + k)]; };
    return GetPoint(p(0), p(1), p(2), p(3), u);
}

// The derivative is taken by the curve's own u; by the whole-spline t it would be CurveCount times
// as long.
Vec3 Spline::GetVelocity(float t) const
{
    int32_t i = 0;
    float u = 0.0f;
    LocateCurve(t, false, i, u);
    const auto p = [&](int32_t k) { return m_points[static_cast<size_t>(i + k)]; };
    // A direction: the object's position has no part in it (subtracting it would turn every
    // direction of a spline placed away from the origin).
    return GetFirstDerivative(p(0), p(1), p(2), p(3), u);
}

Vec3 Spline::GetPoint(Vec3 p0, Vec3 p1, Vec3 p2, float t)
{
    t = Clamp01(t);
    const float r = 1.0f - t;
    return r * r * p0 + 2.0f * r * t * p1 + t * t * p2;
}

// Unlike the cubic version, this one does not clamp t, so values outside [0, 1] extrapolate.
Vec3 Spline::GetFirstDerivative(Vec3 p0, Vec3 p1, Vec3 p2, float t)
{
    return 2.0f * (1.0f - t) * (p1 - p0) + 2.0f * t * (p2 - p1);
}

Vec3 Spline::GetPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t)
{
    t = Clamp01(t);
    const float r = 1.0f - t;
    // The four weights sum to 1 for any t; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    return r * r * r * p0 + 3.0f * r * r * t * p1 + 3.0f * r * t * t * p2 + t * t * t * p3;
}

Vec3 Spline::GetFirstDerivative(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t)
{
    t = Clamp01(t);
    const float r = 1.0f - t;
    // At t = 0 only 3 * (p1 - p0) is left, so the first handle sets the direction in which the
    // curve leaves its knot.
    return 3.0f * r * r * (p1 - p0) + 6.0f * r * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

float Spline::AccuracyToStepSize(float accuracy)
{
    if (!(accuracy > 0.0f))
        return 0.2f;
    return std::clamp(1.0f / accuracy, 0.001f, 0.2f);
}

// Adds up straight chords between samples. Distributed evaluation stays off because
// CalculateDistribution calls this to build the very shares that evaluation would read.
float Spline::GetLengthApproximately(float startNormalizedT, float endNormalizedT, float accuracy) const
{
    const float s = std::max(std::min(startNormalizedT, endNormalizedT), 0.0f);
    const float e = std::min(std::max(startNormalizedT, endNormalizedT), 1.0f);
    if (!(e > s))
        return 0.0f;
    // The step scales with the range, so a short range gets about as many samples as the whole
    // spline: around 100 at accuracy 100.
    const float step = (e - s) * AccuracyToStepSize(accuracy);
    float sum = 0.0f;
    Vec3 previous = GetPointInternal(s, false);
    // Counted steps rather than an accumulated t, so rounding never adds or drops a sample.
    for (int32_t k = 1;; ++k)
    {
        const float t = s + static_cast<float>(k) * step;
        if (!(t < e))
            break;
        const Vec3 point = GetPointInternal(t, false);
        sum += Engine::Math::Distance(previous, point);
        previous = point;
    }
    // The loop stops short of e, so the last chord closes the gap to the exact end.
    return sum + Engine::Math::Distance(previous, GetPointInternal(e, false));
}

// Scans the whole spline at even steps of t. worldPos must be in the space GetPoint returns, and
// normalizedT can be handed back to GetPoint under the same settings. If no sample has a finite
// distance, normalizedT stays -1 and the zero vector is returned.
Vec3 Spline::FindClosestPoint(Vec3 worldPos, float& normalizedT, float accuracy) const
{
    normalizedT = -1.0f;
    float best = std::numeric_limits<float>::infinity();
    Vec3 closest{0.0f};
    const float step = AccuracyToStepSize(accuracy);
    for (int32_t k = 0;; ++k)
    {
        const float t = static_cast<float>(k) * step;
        if (!(t < 1.0f))
            break;
        const Vec3 point = GetPoint(t);
        // Squared distances rank the samples as true distances would, without a square root; on a
        // tie the smaller t wins.
        const float distance = Engine::Math::SqrMagnitude(worldPos - point);
        if (distance < best)
        {
            best = distance;
            normalizedT = t;
            closest = point;
        }
    }
    return closest;
}

// Gives each curve its share of the total length, in curve order: lengths 2 and 6 become 0.25 and
// 0.75. LocateCurve checks only the number of shares, so moved points keep the old shares until
// this runs again.
void Spline::CalculateDistribution()
{
    const int32_t n = CurveCount();
    m_segmentDistribution.assign(static_cast<size_t>(std::max(n, 0)), 0.0f);
    if (n < 1)
        return;
    // The total is the sum of the curves' own lengths, so the shares sum to 1 (a separately sampled
    // total differs from that sum by its sampling error). A curve whose control points all coincide
    // has no length at all; sampling it would give rounding noise instead of 0.
    const float curves = static_cast<float>(n);
    float total = 0.0f;
    for (int32_t k = 0; k < n; ++k)
    {
        // Curve k owns points 3k to 3k + 3, the last of them shared with the next curve.
        const auto first = m_points.begin() + 3 * k;
        const bool collapsed = std::all_of(first, first + 4, [&](const Vec3& p) { return p == *first; });
        const float length = collapsed ? 0.0f
                                       : GetLengthApproximately(static_cast<float>(k) / curves,
                                                                static_cast<float>(k + 1) / curves, 100.0f);
        m_segmentDistribution[static_cast<size_t>(k)] = length;
        total += length;
    }
    // A spline of no length has no length to share: equal shares make distributed evaluation the
    // plain one rather than a division by zero.
    if (!(total > 0.0f) || !std::isfinite(total))
    {
        std::fill(m_segmentDistribution.begin(), m_segmentDistribution.end(), 1.0f / curves);
        return;
    }
    for (float& share : m_segmentDistribution)
        share /= total;
}

void Spline::AddPointAtIndex(int32_t point)
{
    if (point <= 0)
        return;
    const int32_t i = 3 * point;
    if (i >= ControlPointCount())
        return;
    // The new knot lies midway on the straight line between the two neighbouring knots, not on the
    // curve itself.
    const Vec3 mid = (m_points[static_cast<size_t>(i - 3)] + m_points[static_cast<size_t>(i)]) * 0.5f;
    const Vec3 side{1.0f, 0.0f, 0.0f};
    // Inserting before the curve's second handle leaves both old handles next to their own knots.
    // For point = 1 on 4 points, the new three become points 2, 3 and 4, and the old points 2 and
    // 3 become 5 and 6.
    m_points.insert(m_points.begin() + (i - 1), {mid - side, mid, mid + side});
    m_modes.push_back(m_modes.empty() ? BezierControlPointMode::Free : m_modes.back());
    EnforceMode(ControlPointCount() - 4);
    // The seam's two ends are made equal in place and mode before EnforceMode lines up the handles
    // across it.
    if (m_loop)
    {
        m_points.back() = m_points.front();
        m_modes.back() = m_modes.front();
        EnforceMode(0);
    }
}

// Only an empty spline is filled, so points already set are kept.
void Spline::InitSpline()
{
    if (m_points.empty())
        Reset();
}

// Leaves one straight curve along the local x axis, with one mode for each of its two knots.
void Spline::Reset()
{
    m_points = {{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}};
    m_modes = {BezierControlPointMode::Free, BezierControlPointMode::Free};
    // The curve count may have changed: a distribution for the old one would be refused.
    CalculateDistribution();
}
} // namespace PXGameplay
