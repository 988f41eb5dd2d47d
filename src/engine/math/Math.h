#pragma once
// Scalar, vector and rotation helpers with the engine's semantics. World frame: Y up, +Z forward, +X right
// (left-handed). A positive angle about an axis turns clockwise as seen from the axis's tip looking back at
// the origin: +90 degrees about Y turns forward (+Z) into right (+X), +90 about X pitches forward down.
// Angles are in degrees unless named otherwise.
#include "engine/math/Types.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine::Math
{
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float (a denormal), as the threshold floor of Approximately.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

inline Quat IdentityQuat()
{
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// ---- Scalars ----

inline constexpr float Clamp(float value, float min, float max)
{
    return value < min ? min : (value > max ? max : value);
}
inline constexpr int32_t Clamp(int32_t value, int32_t min, int32_t max)
{
    return value < min ? min : (value > max ? max : value);
}
inline constexpr float Clamp01(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}

inline constexpr float LerpUnclamped(float a, float b, float t)
{
    return a + (b - a) * t;
}
inline constexpr float Lerp(float a, float b, float t)
{
    return LerpUnclamped(a, b, Clamp01(t));
}
// Where value lies between a and b, clamped to 0..1; 0 when a equals b.
inline constexpr float InverseLerp(float a, float b, float value)
{
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// 1 for zero and positive values, -1 for negative ones.
inline constexpr float Sign(float f)
{
    return f >= 0.0f ? 1.0f : -1.0f;
}

// Relative comparison with a floor, so values near zero compare equal too.
inline bool Approximately(float a, float b)
{
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, Epsilon * 8.0f);
}

// t wrapped into 0..length (length > 0).
inline float Repeat(float t, float length)
{
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// t bounced back and forth between 0 and length.
inline float PingPong(float t, float length)
{
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Halves round to even (2.5 -> 2, 3.5 -> 4) under the default rounding mode.
inline int32_t RoundToInt(float f)
{
    return static_cast<int32_t>(std::nearbyint(f));
}
inline int32_t FloorToInt(float f)
{
    return static_cast<int32_t>(std::floor(f));
}
inline int32_t CeilToInt(float f)
{
    return static_cast<int32_t>(std::ceil(f));
}

// Moves current towards target by at most maxDelta without overshooting; a negative maxDelta moves away.
inline float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

// Shortest difference between two angles, in -180..180.
inline float DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}
// Lerp that takes the short way round the circle.
inline float LerpAngle(float a, float b, float t)
{
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// Critically damped approach of target: velocity is the caller's state, carried from call to call.
// smoothTime is roughly the time to reach the target; speed is capped at maxSpeed. Never overshoots.
// The five-argument form has no speed cap: its last argument is deltaTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime);

// ---- Vectors and colours ----

inline Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t)
{
    return a + (b - a) * t;
}
inline Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t)
{
    return a + (b - a) * t;
}
inline Vec4 LerpUnclamped(const Vec4& a, const Vec4& b, float t)
{
    return a + (b - a) * t;
}
inline Color LerpUnclamped(const Color& a, const Color& b, float t)
{
    return Color::LerpUnclamped(a, b, t);
}
inline Vec2 Lerp(const Vec2& a, const Vec2& b, float t)
{
    return LerpUnclamped(a, b, Clamp01(t));
}
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t)
{
    return LerpUnclamped(a, b, Clamp01(t));
}
inline Vec4 Lerp(const Vec4& a, const Vec4& b, float t)
{
    return LerpUnclamped(a, b, Clamp01(t));
}
inline Color Lerp(const Color& a, const Color& b, float t)
{
    return Color::Lerp(a, b, t);
}

inline float Dot(const Vec2& a, const Vec2& b)
{
    return a.x * b.x + a.y * b.y;
}
inline float Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float SqrMagnitude(const Vec2& v)
{
    return Dot(v, v);
}
inline float SqrMagnitude(const Vec3& v)
{
    return Dot(v, v);
}
inline float Magnitude(const Vec2& v)
{
    return std::sqrt(SqrMagnitude(v));
}
inline float Magnitude(const Vec3& v)
{
    return std::sqrt(SqrMagnitude(v));
}
inline float Distance(const Vec2& a, const Vec2& b)
{
    return Magnitude(b - a);
}
inline float Distance(const Vec3& a, const Vec3& b)
{
    return Magnitude(b - a);
}
// Unit vector in v's direction; vectors shorter than 1e-5 (the zero vector among them) become zero.
Vec2 Normalize(const Vec2& v);
Vec3 Normalize(const Vec3& v);

// Moves current in a straight line towards target by at most maxDistanceDelta, without overshooting.
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistanceDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);

// Unsigned angle between two directions, 0..180; 0 if either is (nearly) zero.
float Angle(const Vec3& from, const Vec3& to);
// Angle from `from` to `to`, positive when the turn is a positive rotation about axis.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

// Treats a and b as directions from the origin: rotates the direction from a to b and interpolates the
// length. Opposite directions turn about an arbitrary perpendicular axis. t is clamped to 0..1.
Vec3 Vector3Slerp(const Vec3& a, const Vec3& b, float t);
Vec3 Vector3SlerpUnclamped(const Vec3& a, const Vec3& b, float t);

// ---- Rotations ----

// Rotation of angleDegrees about axis (normalised here; a zero axis gives the identity).
Quat AngleAxis(float angleDegrees, const Vec3& axis);
// Euler angles in degrees, applied Z first, then X, then Y: the result is qy * qx * qz.
Quat Euler(const Vec3& degrees);
Quat Euler(float x, float y, float z);
// The inverse of Euler, each angle in 0..360. At X = +-90 (gimbal lock) Z is reported as 0.
Vec3 EulerAngles(const Quat& q);
// Rotation that turns +Z to forward and +Y as close to up as possible. A zero forward gives the
// identity; a forward parallel to up turns +Z onto forward by the shortest arc.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));
// Shortest-arc rotation that turns direction from into direction to.
Quat FromToRotation(const Vec3& from, const Vec3& to);

Vec3 Rotate(const Quat& q, const Vec3& v);
Quat Inverse(const Quat& q);
// Angle in degrees of the rotation that takes a to b, 0..180.
float Angle(const Quat& a, const Quat& b);
// Rotates from towards to by at most maxDegreesDelta, without overshooting.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta);

// Normalised interpolations along the shorter arc; t clamped to 0..1 except in the Unclamped forms.
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
Quat Lerp(const Quat& a, const Quat& b, float t);
Quat LerpUnclamped(const Quat& a, const Quat& b, float t);

// Translation * rotation * scale: scales first, then rotates, then moves.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);
} // namespace Engine::Math
