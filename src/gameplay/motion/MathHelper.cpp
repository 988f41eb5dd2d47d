/*
 * Computes vector, angle, circle and colour results without keeping state between calls.
 * MoveInCircle also depends on the frame time and MakeRandomColour on the random stream, so
 * neither repeats for equal arguments. MapFloatClamped builds on MapFloatUnclamped, and
 * RotateByAngle feeds AngleOnCircle3D into MoveInCircleByAngle3D. The circle helpers work in
 * radians and the Euler ones in degrees, so a value passed between them has to be converted, as
 * LookAt2D does.
 */
#include "gameplay/motion/MathHelper.h"

#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <cmath>
#include <cstdio>

using Engine::Quat;
using Engine::Vec2;
using Engine::Vec3;
using Engine::Vec4;
namespace Math = Engine::Math;

Vec2 MathHelper::Abs(Vec2 v)
{
    return {std::fabs(v.x), std::fabs(v.y)};
}

Vec3 MathHelper::Abs(Vec3 v)
{
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

Vec4 MathHelper::Abs(Vec4 v)
{
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z), std::fabs(v.w)};
}

// inMin and inMax must differ, since their difference is the divisor. Example: 5 in 0..10 mapped
// to 100..200 is 5 * 100 / 10 + 100 = 150.
float MathHelper::MapFloatUnclamped(float value, float inMin, float inMax, float outMin, float outMax)
{
    return (value - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
}

float MathHelper::MapFloatClamped(float value, float inMin, float inMax, float outMin, float outMax)
{
    const float mapped = MapFloatUnclamped(value, inMin, inMax, outMin, outMax);
    // Relies on outMin <= outMax: for an output range of 1..0, a mapped 0.5 already counts as
    // below outMin and returns 1.
    if (mapped < outMin)
        return outMin;
    if (mapped > outMax)
        return outMax;
    return mapped;
}

// Same line as MapFloatUnclamped, but it divides before multiplying, so the last bits can differ.
float MathHelper::Remap(float value, float from1, float to1, float from2, float to2)
{
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

float MathHelper::KeyInterpolate(float key, float minKey, float maxKey, float minValue, float maxValue)
{
    // The fraction is clamped, not the result, so a falling range works: key 2.5 in 0..10 with
    // values 10..0 gives 7.5.
    return Math::Lerp(minValue, maxValue, Math::Clamp01((key - minKey) / (maxKey - minKey)));
}

int64_t MathHelper::LongPower(int64_t A, uint64_t n)
{
    // Unsigned arithmetic wraps where signed overflow would be undefined.
    uint64_t result = 1;
    const auto base = static_cast<uint64_t>(A);
    // One multiplication per power, so the time grows with n. Negative bases survive the unsigned
    // round trip: -2 to the power 3 comes back as -8.
    for (uint64_t i = 0; i < n; ++i)
        result *= base;
    return static_cast<int64_t>(result);
}

float MathHelper::AngleBetween(Vec2 vec1, Vec2 vec2)
{
    const Vec2 d = vec2 - vec1;
    // The angle to +X carries no side, so the Y comparison below supplies the sign: from (0, 0) to
    // (0, -1) it is 90, returned as -90.
    const float angle = Math::Angle(Vec3(1.0f, 0.0f, 0.0f), Vec3(d.x, d.y, 0.0f));
    return vec2.y < vec1.y ? -angle : angle;
}

float MathHelper::AngleBetween3D(Vec3 vec1, Vec3 vec2)
{
    const Vec3 d = vec2 - vec1;
    const float angle = Math::Angle(Vec3(1.0f, 0.0f, 0.0f), Vec3(d.x, d.y, 0.0f));
    return vec2.z < vec1.z ? -angle : angle;
}

Vec3 MathHelper::DirectionTo(Vec3 from, Vec3 target)
{
    const Vec3 d = target - from;
    const float length = Math::Magnitude(d);
    // The length test keeps equal points from dividing 0 by 0 into NaN.
    return length > 0.0f ? d / length : Vec3{0.0f};
}

Vec3 MathHelper::PerpendicularVector2D(Vec3 vector, bool left)
{
    return left ? Vec3(vector.y, -vector.x, 0.0f) : Vec3(-vector.y, vector.x, 0.0f);
}

Vec3 MathHelper::RotateDirectionByAngle(Vec3 direction, float angle)
{
    return Math::Rotate(Math::AngleAxis(angle, Vec3(0.0f, 0.0f, 1.0f)), direction);
}

Quat MathHelper::LookAt2D(Vec3 from, Vec3 target)
{
    // Example: from (0, 0) to target (0, 5), d is (0, -5), atan2 gives -90 degrees and the result
    // is -180, so +Y points down.
    const Vec3 d = from - target;
    return Math::Euler(0.0f, 0.0f, std::atan2(d.y, d.x) * Math::Rad2Deg - 90.0f);
}

float MathHelper::AngleOnCircle(Vec2 circleCenter, Vec2 pointOnCircle)
{
    return std::atan2(pointOnCircle.y - circleCenter.y, pointOnCircle.x - circleCenter.x);
}

float MathHelper::AngleOnCircle3D(Vec3 circleCenter, Vec3 pointOnCircle)
{
    return std::atan2(pointOnCircle.z - circleCenter.z, pointOnCircle.x - circleCenter.x);
}

Vec3 MathHelper::MoveInCircle(Vec3 circleCenter, float radius, float angleOnCircle, float angularVelocity,
                              bool clockWise)
{
    // Only this frame's step is added and the new angle is not returned; a caller that passes the
    // same angleOnCircle again gets no further round the circle.
    const float a = angleOnCircle + (clockWise ? -1.0f : 1.0f) * angularVelocity * Engine::Time::DeltaTime();
    return {circleCenter.x + std::cos(a) * radius, circleCenter.y + std::sin(a) * radius, 0.0f};
}

Vec3 MathHelper::MoveInCircleByAngle3D(Vec3 circleCenter, float startAngle, float angle)
{
    const float a = startAngle + angle;
    return {circleCenter.x + std::cos(a), 0.0f, circleCenter.z + std::sin(a)};
}

Vec3 MathHelper::PointOnCircle(Vec3 circleCenter, float angle)
{
    return {circleCenter.x + std::cos(angle), circleCenter.y + std::sin(angle), 0.0f};
}

Vec3 MathHelper::PointOnCircle3D(Vec3 circleCenter, float angle)
{
    return {circleCenter.x + std::cos(angle), 0.0f, circleCenter.z + std::sin(angle)};
}

Vec3 MathHelper::RotateByAngle(Vec3 vector, float angle)
{
    // Example: (0, 0, 5) lies at pi/2, and turning it by pi/2 gives (-1, 0, 0). A zero vector
    // counts as angle 0.
    const Vec3 origin{0.0f};
    return MoveInCircleByAngle3D(origin, AngleOnCircle3D(origin, vector), angle);
}

Engine::Transform* MathHelper::GetClosest(Vec3 referencePoint, std::span<Engine::Transform* const> objects,
                                          float maxDistance)
{
    Engine::Transform* closest = nullptr;
    // Starting from maxDistance lets the one strict comparison below enforce both the limit and
    // the first-wins rule for ties.
    float best = maxDistance;
    for (Engine::Transform* candidate : objects)
    {
        if (!candidate)
            continue;
        const float distance = Math::Distance(candidate->Position(), referencePoint);
        if (distance < best)
        {
            best = distance;
            closest = candidate;
        }
    }
    return closest;
}

Vec3 MathHelper::GetClosest(Vec3 referencePoint, std::span<const Vec3> objects)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    Vec3 closest(-inf, -inf, -inf);
    float best = inf;
    for (const Vec3& point : objects)
    {
        const float distance = Math::Distance(point, referencePoint);
        if (distance < best)
        {
            best = distance;
            closest = point;
        }
    }
    return closest;
}

float MathHelper::NormalizeAngle(float eulerAngle)
{
    // fmod keeps the sign of its input, so negative angles need the extra turn: -90 stays -90 and
    // becomes 270, while 725 becomes 5.
    float angle = std::fmod(eulerAngle, 360.0f);
    if (angle < 0.0f)
        angle += 360.0f;
    // A tiny negative remainder plus 360 rounds to 360 itself, which is 0.
    return angle >= 360.0f ? 0.0f : angle;
}

float MathHelper::ClampAngle(float angle, float min, float max)
{
    // k is the whole turns that bring the middle of the range within 180 degrees of angle. For 300
    // with -30..30, k = floor(480 / 360) * 360 = 360, the range becomes 330..390 and the result is
    // 330, not -30.
    const float k = std::floor((angle - ((min + max) / 2.0f - 180.0f)) / 360.0f) * 360.0f;
    return Math::Clamp(angle, k + min, k + max);
}

Quat MathHelper::RoundRotation2D(Quat rotation, float anglePrecision)
{
    // Only Z survives; any X or Y tilt is dropped. anglePrecision must not be zero. With 45, a Z
    // of 50 lies between 45 and 90 and rounds to 45.
    const float z = Math::EulerAngles(rotation).z;
    const float lower = std::floor(z / anglePrecision) * anglePrecision;
    const float upper = std::ceil(z / anglePrecision) * anglePrecision;
    const float rounded = z - lower < upper - z ? lower : upper;
    return Math::Euler(0.0f, 0.0f, rounded);
}

Vec2 MathHelper::LimitMagnitude(Vec2 v, float maxMagnitude)
{
    // Comparing squares saves the root for short vectors and keeps a zero vector away from the
    // division. (3, 4) limited to 2.5 has 25 > 6.25 and scales by 0.5 to (1.5, 2). A negative
    // limit would flip a long vector, as the square hides its sign.
    const float sqr = Math::SqrMagnitude(v);
    if (sqr > maxMagnitude * maxMagnitude)
        return v * (maxMagnitude / std::sqrt(sqr));
    return v;
}

Vec3 MathHelper::LimitMagnitude(Vec3 v, float maxMagnitude)
{
    const float sqr = Math::SqrMagnitude(v);
    if (sqr > maxMagnitude * maxMagnitude)
        return v * (maxMagnitude / std::sqrt(sqr));
    return v;
}

Engine::Color MathHelper::MakeRandomColour()
{
    return Engine::Random::ColorHSV(0.0f, 0.8f, 0.5f, 0.8f, 0.8f, 1.0f, 1.0f, 1.0f);
}

Engine::Color MathHelper::HexToColor(std::string_view hexCode)
{
    // The '#' is added here, so a hexCode that already has one reaches the parser with two.
    std::string text = "#";
    text += hexCode;
    return Engine::Color::FromHex(text).value_or(Engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
}

std::string MathHelper::ColorToHex(Engine::Color colour)
{
    // Clamping first caps each channel at 255, so it prints as two digits and the text fits its
    // eight digits and terminator.
    const auto byte = [](float channel)
    { return static_cast<unsigned>(std::nearbyint(Math::Clamp01(channel) * 255.0f)); };
    char text[9];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X", byte(colour.r), byte(colour.g), byte(colour.b),
                  byte(colour.a));
    return text;
}

bool MathHelper::AreColoursEqual(Engine::Color colour1, Engine::Color colour2, float tolerance)
{
    // A tolerance of 0 makes even identical colours unequal, because the comparison is strict.
    return std::fabs(colour1.r - colour2.r) < tolerance && std::fabs(colour1.g - colour2.g) < tolerance &&
           std::fabs(colour1.b - colour2.b) < tolerance && std::fabs(colour1.a - colour2.a) < tolerance;
}
