/*
 * Turns control points into a curve that can be read by distance. Edits only raise the version;
 * the next distance query goes through Ready, which rebuilds the world points and the table of
 * running lengths when the version or the transform has changed. Locate looks a distance up in
 * that table to get a segment and a parameter, and CurvePoint turns those into a position. Locate
 * and CurvePoint need at least two points, so the public queries deal with shorter paths first.
 */
#include "engine/paths/SplinePath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Engine
{
namespace
{
// Enough that the arc length of a ring's cut path is within a fraction of a percent.
constexpr int32_t CURVE_SAMPLES_PER_SEGMENT = 16;

// Walks up the parents and puts each name in front, giving "Root/Child/Leaf".
std::string ObjectPath(const GameObject& object)
{
    std::string path = object.Name();
    for (const GameObject* parent = object.ParentObject(); parent; parent = parent->ParentObject())
        path = parent->Name() + "/" + path;
    return path;
}

// Equal up to the rounding a turned matrix picks up: far below what a change of scale would show.
bool SameMetric(const glm::mat3& a, const glm::mat3& b)
{
    float largest = 0.0f, difference = 0.0f;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
        {
            largest = std::max(largest, std::abs(a[c][r]));
            difference = std::max(difference, std::abs(a[c][r] - b[c][r]));
        }
    // The tolerance is relative to the largest entry, so tiny and huge scales are judged alike.
    // Scaling from 1 to 1.001 changes a metric entry by about 0.002, far over the limit.
    return difference <= 1e-6f * largest;
}

// Exact on purpose: the smallest move must refresh the world points, while SameMetric decides
// separately about the lengths.
bool SameMatrix(const Mat4& a, const Mat4& b)
{
    for (int c = 0; c < 4; ++c)
        if (a[c] != b[c])
            return false;
    return true;
}
} // namespace

bool SplinePath::Internal_CheckRideable() const
{
    if (m_points.size() >= 2)
        return true;
    // m_warnedVersion starts at 0 and m_version at 1, so the first failed check does warn.
    if (m_warnedVersion != m_version)
    {
        m_warnedVersion = m_version;
        const Scene* scene = GameObject().GetScene();
        Log::Warning("SplinePath on \"" + ObjectPath(GameObject()) + "\"" +
                     (scene ? " (scene \"" + scene->Name() + "\")" : std::string()) + ": " +
                     std::to_string(m_points.size()) + " control point" + (m_points.size() == 1 ? "" : "s") +
                     "; a path needs at least two, so controllers on it stay where they are");
    }
    return false;
}

// allowEnd admits index == count, which is a valid place to insert but not to read, write or
// erase.
void SplinePath::CheckIndex(int32_t index, bool allowEnd) const
{
    const int32_t count = ControlPointCount();
    if (index < 0 || index > count || (index == count && !allowEnd))
        throw std::out_of_range("SplinePath on \"" + GameObject().Name() + "\": control point index " +
                                std::to_string(index) + " is outside 0.." +
                                std::to_string(allowEnd ? count : count - 1));
}

Vec3 SplinePath::ToStored(Vec3 world) const
{
    return m_space == Space::World ? world : Transform().InverseTransformPoint(world);
}

Vec3 SplinePath::FromStored(Vec3 stored) const
{
    return m_space == Space::World ? stored : Transform().TransformPoint(stored);
}

Vec3 SplinePath::GetControlPoint(int32_t index) const
{
    CheckIndex(index);
    return FromStored(m_points[static_cast<size_t>(index)]);
}

void SplinePath::SetControlPoint(int32_t index, Vec3 position)
{
    CheckIndex(index);
    m_points[static_cast<size_t>(index)] = ToStored(position);
    Changed();
}

Vec3 SplinePath::GetLocalControlPoint(int32_t index) const
{
    CheckIndex(index);
    const Vec3 stored = m_points[static_cast<size_t>(index)];
    return m_space == Space::Local ? stored : Transform().InverseTransformPoint(stored);
}

void SplinePath::SetLocalControlPoint(int32_t index, Vec3 position)
{
    CheckIndex(index);
    m_points[static_cast<size_t>(index)] =
        m_space == Space::Local ? position : Transform().TransformPoint(position);
    Changed();
}

void SplinePath::AddControlPoint(Vec3 position)
{
    m_points.push_back(ToStored(position));
    Changed();
}

void SplinePath::InsertControlPoint(int32_t index, Vec3 position)
{
    CheckIndex(index, true);
    m_points.insert(m_points.begin() + index, ToStored(position));
    Changed();
}

void SplinePath::RemoveControlPoint(int32_t index)
{
    CheckIndex(index);
    m_points.erase(m_points.begin() + index);
    Changed();
}

void SplinePath::SetStoredControlPoints(std::vector<Vec3> points)
{
    m_points = std::move(points);
    Changed();
}

void SplinePath::SetSpace(Space space)
{
    // Without this return, points already in the wanted space would be converted a second time and
    // the path would jump.
    if (space == m_space)
        return;
    for (Vec3& point : m_points)
        point = space == Space::World ? Transform().TransformPoint(point)
                                      : Transform().InverseTransformPoint(point);
    m_space = space;
    Changed();
}

void SplinePath::SetInterpolation(Interpolation interpolation)
{
    m_interpolation = interpolation;
    Changed();
}

// Brings the cache up to date in one of three ways: nothing changed, so it is returned as it is;
// only the placement changed, so the world points are refilled; or the points or the scale
// changed, so the distances are measured again too. The result refers to m_cache, so a later call
// can change what it holds.
const SplinePath::Cache& SplinePath::Ready() const
{
    Cache& cache = m_cache;
    // World-space points don't depend on the object, so a fixed identity matrix keeps its movement
    // from causing a rebuild.
    const Mat4 matrix = m_space == Space::Local ? Transform().LocalToWorldMatrix() : Mat4(1.0f);
    if (cache.version == m_version && SameMatrix(cache.matrix, matrix))
        return cache;
    const glm::mat3 linear(matrix);
    const glm::mat3 metric = glm::transpose(linear) * linear;
    // Must be worked out before the lines below overwrite the cached version and metric it
    // compares with.
    const bool keepDistances = cache.version == m_version && SameMetric(cache.metric, metric);
    cache.version = m_version;
    cache.matrix = matrix;
    cache.metric = metric;
    cache.world.clear();
    for (const Vec3& point : m_points)
        cache.world.push_back(m_space == Space::Local ? Vec3(matrix * Vec4(point, 1.0f)) : point);
    if (keepDistances)
        return cache;
    cache.samplesPerSegment = m_interpolation == Interpolation::Linear ? 1 : CURVE_SAMPLES_PER_SEGMENT;
    // The table holds one entry per sample plus the leading 0: three points on a curve give 2 * 16
    // + 1 = 33 entries. With one point or none the loops don't run and only the 0 remains, so the
    // length is 0.
    cache.distances.assign(1, 0.0f);
    const int32_t segments = static_cast<int32_t>(cache.world.size()) - 1;
    Vec3 previous = cache.world.empty() ? Vec3{0.0f} : cache.world.front();
    for (int32_t s = 0; s < segments; ++s)
        for (int32_t i = 1; i <= cache.samplesPerSegment; ++i)
        {
            const Vec3 point =
                CurvePoint(cache, s, static_cast<float>(i) / static_cast<float>(cache.samplesPerSegment));
            // Adds up straight chords between samples, so a curve's length comes out slightly
            // short; more samples bring it closer.
            cache.distances.push_back(cache.distances.back() + Math::Distance(previous, point));
            previous = point;
        }
    return cache;
}

Vec3 SplinePath::CurvePoint(const Cache& cache, int32_t segment, float t) const
{
    const std::vector<Vec3>& p = cache.world;
    const size_t i = static_cast<size_t>(segment);
    const Vec3 p1 = p[i];
    const Vec3 p2 = p[i + 1];
    if (m_interpolation == Interpolation::Linear)
        return p1 + (p2 - p1) * t;
    // Beyond the ends the path goes on along the parabola through the last three points (straight on
    // with only two), so an end segment bends like its neighbour instead of flattening out.
    const size_t n = p.size();
    // For points 0, 1 and 4 on a line, the first segment gets p0 = 0 - 3 + 4 = 1 and the last gets
    // p3 = 12 - 3 + 0 = 9, which continue the squares at both ends.
    const Vec3 p0 = i > 0 ? p[i - 1] : (n > 2 ? 3.0f * p1 - 3.0f * p2 + p[i + 2] : 2.0f * p1 - p2);
    const Vec3 p3 = i + 2 < n ? p[i + 2] : (n > 2 ? 3.0f * p2 - 3.0f * p1 + p[i - 1] : 2.0f * p2 - p1);
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Gives p1 at t = 0 and p2 at t = 1, so neighbouring segments meet exactly at their shared
    // control point.
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

void SplinePath::Locate(const Cache& cache, float distance, int32_t& segment, float& t) const
{
    const std::vector<float>& d = cache.distances;
    const float total = d.back();
    distance = std::clamp(distance, 0.0f, total);
    // The sample span holding the distance; within it, the parameter grows linearly with distance.
    size_t upper = static_cast<size_t>(std::lower_bound(d.begin(), d.end(), distance) - d.begin());
    // Distance 0 finds entry 0, which has no entry before it; starting from 1 makes it the
    // beginning of the first span.
    upper = std::clamp<size_t>(upper, 1, d.size() - 1);
    const size_t lower = upper - 1;
    const float span = d[upper] - d[lower];
    // Coinciding points make spans of zero length, which must not be divided by.
    const float within = span > 0.0f ? (distance - d[lower]) / span : 0.0f;
    const float sample = static_cast<float>(lower) + within;
    const float perSegment = static_cast<float>(cache.samplesPerSegment);
    segment = std::min(static_cast<int32_t>(lower) / cache.samplesPerSegment,
                       static_cast<int32_t>(cache.world.size()) - 2);
    // With 16 samples per segment, lower = 20 and within = 0.5 give sample 20.5, hence segment 1
    // and t = 20.5 / 16 - 1 = 0.28125. At the full length of two segments, lower is 31, so the
    // segment stays 1 and t is 1.
    t = std::clamp(sample / perSegment - static_cast<float>(segment), 0.0f, 1.0f);
}

float SplinePath::Length() const
{
    if (m_points.size() < 2)
        return 0.0f;
    return Ready().distances.back();
}

float SplinePath::ControlPointDistance(int32_t index) const
{
    CheckIndex(index);
    if (m_points.size() < 2)
        return 0.0f;
    const Cache& cache = Ready();
    // Each control point falls on a sample: point 2 of a curve is entry 32, and point 2 of a
    // linear path is entry 2.
    return cache.distances[static_cast<size_t>(index) * static_cast<size_t>(cache.samplesPerSegment)];
}

Vec3 SplinePath::GetPointAtDistance(float distance) const
{
    if (m_points.empty())
        return Transform().Position();
    const Cache& cache = Ready();
    if (m_points.size() == 1)
        return cache.world.front();
    int32_t segment = 0;
    float t = 0.0f;
    Locate(cache, distance, segment, t);
    return CurvePoint(cache, segment, t);
}

Vec3 SplinePath::GetDirectionAtDistance(float distance) const
{
    if (m_points.size() < 2)
        return Vec3{0.0f};
    const Cache& cache = Ready();
    int32_t segment = 0;
    float t = 0.0f;
    Locate(cache, distance, segment, t);
    // A small step along the parameter, backwards at the very end.
    constexpr float STEP = 1e-3f;
    // Stepping back at t = 1 still leaves b ahead of a, so the direction points forwards. On a
    // linear path with points at distances 0, 5 and 10, distance 5 resolves to segment 0 at t = 1,
    // so a corner reports the direction of the segment just finished.
    const Vec3 a = CurvePoint(cache, segment, std::max(0.0f, t - (t >= 1.0f ? STEP : 0.0f)));
    const Vec3 b = CurvePoint(cache, segment, std::min(1.0f, t + (t >= 1.0f ? 0.0f : STEP)));
    return Math::Normalize(b - a);
}
} // namespace Engine
