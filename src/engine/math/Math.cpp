/*
 * Implements smoothing, vector and quaternion helpers, with angles in degrees at the public
 * functions and radians inside. Degenerate input gets a defined result instead of a division by
 * zero: short vectors normalise to zero, and zero quaternions become identity. Most rotation
 * functions normalise their quaternions first, so callers may pass ones that have drifted from
 * unit length. The clamped interpolations limit t and hand over to the unclamped versions.
 */
#include "engine/math/Math.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>

namespace Engine::Math
{
namespace
{
// Below this length a vector has no usable direction.
constexpr float kNormalizeEpsilon = 1e-5f;

// A quaternion too short to hold a rotation becomes identity.
Quat NormalizeQuat(const Quat& q)
{
    const float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (len < 1e-12f)
        return IdentityQuat();
    return Quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

float QuatDot(const Quat& a, const Quat& b)
{
    return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

// Some unit vector perpendicular to the unit vector v.
Vec3 AnyPerpendicular(const Vec3& v)
{
    // The helper must not be nearly parallel to v, or the cross product would be too short to
    // normalise.
    const Vec3 helper = std::fabs(v.x) < 0.9f ? Vec3(1.0f, 0.0f, 0.0f) : Vec3(0.0f, 1.0f, 0.0f);
    return Normalize(Cross(v, helper));
}

// The axis must have unit length. The quaternion stores half the angle: 90 degrees about y gives w
// and y of about 0.707.
Quat AngleAxisRadians(float radians, const Vec3& unitAxis)
{
    const float s = std::sin(radians * 0.5f);
    return Quat(std::cos(radians * 0.5f), unitAxis.x * s, unitAxis.y * s, unitAxis.z * s);
}

double WrapDegrees(double degrees)
{
    // fmod keeps the sign of its input, so -450 gives -90 here and 270 after the correction.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0)
        wrapped += 360.0;
    return wrapped;
}

float ToFloatDegrees0To360(double degrees)
{
    const float f = static_cast<float>(WrapDegrees(degrees));
    // -1e-9 wraps to 359.999999999, which rounds up to 360 as a float; -0 reads better as 0.
    return (f >= 360.0f || f == 0.0f) ? 0.0f : f;
}
} // namespace

// Critically damped spring with the exponential replaced by a cheap rational fit (accurate for
// omega * deltaTime < 1, which covers any frame rate a game runs at).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime)
{
    if (deltaTime <= 0.0f)
        return current;
    // Keeps omega finite when the smooth time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits speed by limiting the distance the spring sees. From 0 to 100 with smoothTime 0.5 and
    // maxSpeed 10, the change is cut from -100 to -5 and the working target becomes 5. An infinite
    // maxSpeed cuts nothing.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Tests against the real target, not the shortened one. Going from 9 to 10, an output of 10.2
    // has passed it, so the result is exactly 10 and the velocity is dropped to stop it from
    // swinging on.
    if ((originalTarget - current > 0.0f) == (output > originalTarget))
    {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime)
{
    return SmoothDamp(current, target, velocity, smoothTime, Infinity, deltaTime);
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& targetIn, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime)
{
    if (deltaTime <= 0.0f)
        return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vec3 change = current - targetIn;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrLen = SqrMagnitude(change);
    // Shortens the whole vector rather than each component, so the direction to the target is
    // kept.
    if (sqrLen > maxChange * maxChange)
        change *= maxChange / std::sqrt(sqrLen);
    const Vec3 target = current - change;

    const Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vec3 output = target + (change + temp) * decay;

    // A positive dot product means the output lies past the target as seen from the current
    // position.
    if (Dot(targetIn - current, output - targetIn) > 0.0f)
    {
        output = targetIn;
        velocity = Vec3(0.0f);
    }
    return output;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime)
{
    return SmoothDamp(current, target, velocity, smoothTime, Infinity, deltaTime);
}

Vec2 Normalize(const Vec2& v)
{
    const float len = Magnitude(v);
    return len > kNormalizeEpsilon ? v / len : Vec2(0.0f);
}

// Returns exactly zero for a vector without a usable direction; AngleAxis, FromToRotation and
// LookRotation compare with that value.
Vec3 Normalize(const Vec3& v)
{
    const float len = Magnitude(v);
    return len > kNormalizeEpsilon ? v / len : Vec3(0.0f);
}

Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistanceDelta)
{
    const Vec2 delta = target - current;
    const float dist = Magnitude(delta);
    // Lands exactly on the target when it is within reach. The zero test still matters for a
    // negative step, where the first test fails and the division below would be by zero.
    if (dist <= maxDistanceDelta || dist == 0.0f)
        return target;
    return current + delta / dist * maxDistanceDelta;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta)
{
    const Vec3 delta = target - current;
    const float dist = Magnitude(delta);
    if (dist <= maxDistanceDelta || dist == 0.0f)
        return target;
    return current + delta / dist * maxDistanceDelta;
}

float Angle(const Vec3& from, const Vec3& to)
{
    const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denominator < 1e-15f)
        return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    const float cosine = Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Rad2Deg;
}

// The axis only decides the sign; the size is the full angle between the vectors. From x to y is
// +90 about +z and -90 about -z.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis)
{
    const float unsignedAngle = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

// Turns the direction and blends the length separately: (2, 0, 0) to (0, 4, 0) at t = 0.5 has
// length 3 and points 45 degrees between them.
Vec3 Vector3SlerpUnclamped(const Vec3& a, const Vec3& b, float t)
{
    // Between equal ends there is nothing to turn: a follower that has arrived stays put exactly.
    if (a == b)
        return b;
    const float lenA = Magnitude(a);
    const float lenB = Magnitude(b);
    // A vector of almost no length has no direction to turn from, so the points are blended in a
    // straight line.
    if (lenA < 1e-6f || lenB < 1e-6f)
        return LerpUnclamped(a, b, t);

    const Vec3 dirA = a / lenA;
    const Vec3 dirB = b / lenB;
    const float cosine = Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    const float length = LerpUnclamped(lenA, lenB, t);
    // For nearly parallel directions the cross product is close to zero and gives a poor axis,
    // while a straight blend is almost the same as the arc.
    if (cosine > 1.0f - 1e-6f)
        return Normalize(LerpUnclamped(dirA, dirB, t)) * length;

    // Opposite directions do not define a turning plane, so one perpendicular axis is picked.
    const Vec3 axis = cosine < -1.0f + 1e-6f ? AnyPerpendicular(dirA) : Normalize(Cross(dirA, dirB));
    const Vec3 dir = AngleAxisRadians(std::acos(cosine) * t, axis) * dirA;
    return dir * length;
}

Vec3 Vector3Slerp(const Vec3& a, const Vec3& b, float t)
{
    return Vector3SlerpUnclamped(a, b, Clamp01(t));
}

Quat AngleAxis(float angleDegrees, const Vec3& axis)
{
    const Vec3 unit = Normalize(axis);
    if (unit == Vec3(0.0f))
        return IdentityQuat();
    return AngleAxisRadians(angleDegrees * Deg2Rad, unit);
}

Quat Euler(float x, float y, float z)
{
    const Quat qx = AngleAxisRadians(x * Deg2Rad, Vec3(1.0f, 0.0f, 0.0f));
    const Quat qy = AngleAxisRadians(y * Deg2Rad, Vec3(0.0f, 1.0f, 0.0f));
    const Quat qz = AngleAxisRadians(z * Deg2Rad, Vec3(0.0f, 0.0f, 1.0f));
    // The rightmost factor acts first on a vector: z, then x, then y. EulerAngles undoes exactly
    // this order, so the two must change together.
    return qy * qx * qz;
}

Quat Euler(const Vec3& degrees)
{
    return Euler(degrees.x, degrees.y, degrees.z);
}

// With R = Ry(b) * Rx(a) * Rz(c): R[1][2] = -sin a, R[0][2] = sin b cos a, R[2][2] = cos b cos a,
// R[1][0] = cos a sin c, R[1][1] = cos a cos c (row, column). At cos a = 0 only b - c (pitch +90) or
// b + c (pitch -90) is defined; c is then taken as 0 and b read from R[0][0] = cos b, R[2][0] = -sin b.
Vec3 EulerAngles(const Quat& qIn)
{
    // The matrix terms below hold only for a unit quaternion.
    const Quat q = NormalizeQuat(qIn);
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m20 = 2.0 * (x * z - w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);

    constexpr double toDegrees = 180.0 / 3.14159265358979323846;
    // Never negative, so pitch stays within -90..90 before wrapping; a pitch of -30 is returned as
    // 330.
    const double cosPitch = std::hypot(m02, m22);
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw;
    double roll;
    // Float rounding leaves ~1e-7 of noise in the matrix; well above that the individual angles are sound.
    if (cosPitch > 1e-4)
    {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    }
    else
    {
        // Euler(90, 30, 10) comes back as about (90, 20, 0), which is the same rotation.
        yaw = std::atan2(-m20, m00);
        roll = 0.0;
    }
    return Vec3(ToFloatDegrees0To360(pitch * toDegrees), ToFloatDegrees0To360(yaw * toDegrees),
                ToFloatDegrees0To360(roll * toDegrees));
}

Quat FromToRotation(const Vec3& from, const Vec3& to)
{
    const Vec3 a = Normalize(from);
    const Vec3 b = Normalize(to);
    if (a == Vec3(0.0f) || b == Vec3(0.0f))
        return IdentityQuat();
    const float cosine = Dot(a, b);
    if (cosine > 1.0f - 1e-6f)
        return IdentityQuat();
    // A half turn needs an axis, but the cross product of opposite vectors is zero, so a
    // perpendicular one is used.
    if (cosine < -1.0f + 1e-6f)
        return AngleAxisRadians(PI, AnyPerpendicular(a));
    // Half-way quaternion: (1 + cos, sin * axis) normalised has half the angle.
    const Vec3 axis = Cross(a, b);
    return NormalizeQuat(Quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

Quat LookRotation(const Vec3& forward, const Vec3& up)
{
    const Vec3 f = Normalize(forward);
    if (f == Vec3(0.0f))
        return IdentityQuat();
    const Vec3 rightRaw = Cross(up, f);
    // When up is zero or runs along forward there is no right vector; the shortest turn from +z is
    // used and up is ignored.
    if (SqrMagnitude(rightRaw) < 1e-12f)
        return FromToRotation(Vec3(0.0f, 0.0f, 1.0f), f);
    const Vec3 right = Normalize(rightRaw);
    const Vec3 trueUp = Cross(f, right);
    // The columns are where the x, y and z axes end up, so the result turns +z to forward.
    return NormalizeQuat(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Vec3 Rotate(const Quat& q, const Vec3& v)
{
    return q * v;
}

// Dividing by the squared length gives a true inverse for quaternions that are not of unit length
// too.
Quat Inverse(const Quat& q)
{
    const float sqrLen = QuatDot(q, q);
    if (sqrLen <= 0.0f)
        return IdentityQuat();
    return Quat(q.w / sqrLen, -q.x / sqrLen, -q.y / sqrLen, -q.z / sqrLen);
}

float Angle(const Quat& a, const Quat& b)
{
    // q and -q are the same rotation, so the sign is dropped and the angle stays within 0..180.
    const float cosine = std::min(std::fabs(QuatDot(NormalizeQuat(a), NormalizeQuat(b))), 1.0f);
    // Angles below roughly 0.16 degrees read as 0, which lets RotateTowards finish on its target.
    return cosine > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(cosine) * Rad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta)
{
    const float angle = Angle(from, to);
    if (angle == 0.0f)
        return NormalizeQuat(to);
    // With 90 degrees to go and a step of 30, t is 1/3; the cap prevents overshooting.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quat SlerpUnclamped(const Quat& aIn, const Quat& bIn, float t)
{
    if (aIn == bIn)
        return bIn;
    const Quat a = NormalizeQuat(aIn);
    Quat b = NormalizeQuat(bIn);
    float cosine = QuatDot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (cosine < 0.0f)
    {
        b = -b;
        cosine = -cosine;
    }
    // sinTheta nears zero for close rotations, so a normalised straight blend replaces the
    // division.
    if (cosine > 0.9995f)
        return NormalizeQuat(a * (1.0f - t) + b * t);
    const float theta = std::acos(cosine);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return NormalizeQuat(a * wa + b * wb);
}

Quat Slerp(const Quat& a, const Quat& b, float t)
{
    return SlerpUnclamped(a, b, Clamp01(t));
}

// Blends the components and normalises, so unlike SlerpUnclamped the turning speed varies a little
// with t.
Quat LerpUnclamped(const Quat& aIn, const Quat& bIn, float t)
{
    const Quat a = NormalizeQuat(aIn);
    Quat b = NormalizeQuat(bIn);
    if (QuatDot(a, b) < 0.0f)
        b = -b;
    return NormalizeQuat(a * (1.0f - t) + b * t);
}

Quat Lerp(const Quat& a, const Quat& b, float t)
{
    return LerpUnclamped(a, b, Clamp01(t));
}

// Applies scale first, then rotation, then translation. Scaling each rotation column makes the
// scale act along the object's own axes, and the last column holds the position.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale)
{
    const glm::mat3 r = glm::mat3_cast(NormalizeQuat(rotation));
    Mat4 m(1.0f);
    m[0] = Vec4(r[0] * scale.x, 0.0f);
    m[1] = Vec4(r[1] * scale.y, 0.0f);
    m[2] = Vec4(r[2] * scale.z, 0.0f);
    m[3] = Vec4(position, 1.0f);
    return m;
}
} // namespace Engine::Math
