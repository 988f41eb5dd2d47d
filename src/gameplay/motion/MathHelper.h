#pragma once
#include "engine/math/Color.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace Engine
{
class Transform;
}

// Vector, angle and colour math of the framework. Angles are in degrees unless a name or comment says
// radians.
class MathHelper
{
public:
    static Engine::Vec2 Abs(Engine::Vec2 v);
    static Engine::Vec3 Abs(Engine::Vec3 v);
    static Engine::Vec4 Abs(Engine::Vec4 v);

    static float MapFloatUnclamped(float value, float inMin, float inMax, float outMin, float outMax);
    // The same, then kept inside outMin..outMax (checked in that order).
    static float MapFloatClamped(float value, float inMin, float inMax, float outMin, float outMax);
    static float Remap(float value, float from1, float to1, float from2, float to2);
    // minValue..maxValue at where key lies in minKey..maxKey, clamped.
    static float KeyInterpolate(float key, float minKey, float maxKey, float minValue, float maxValue);
    // A raised to n, wrapping on overflow; n = 0 gives 1.
    static int64_t LongPower(int64_t A, uint64_t n);

    // The angle between +X and vec2 - vec1, negative when vec2 lies below vec1: -180..180.
    static float AngleBetween(Engine::Vec2 vec1, Engine::Vec2 vec2);
    // The same on the X and Y parts of vec2 - vec1, negative when vec2.z < vec1.z.
    static float AngleBetween3D(Engine::Vec3 vec1, Engine::Vec3 vec2);
    // The unit direction from `from` to `target`; zero when the two are the same point.
    static Engine::Vec3 DirectionTo(Engine::Vec3 from, Engine::Vec3 target);
    // left: (y, -x, 0); otherwise (-y, x, 0).
    static Engine::Vec3 PerpendicularVector2D(Engine::Vec3 vector, bool left = true);
    // Rotated about Z.
    static Engine::Vec3 RotateDirectionByAngle(Engine::Vec3 direction, float angle);
    // The rotation about Z that turns +Y away from target (d = from - target, atan2(d.y, d.x) - 90).
    static Engine::Quat LookAt2D(Engine::Vec3 from, Engine::Vec3 target);

    // Radians.
    static float AngleOnCircle(Engine::Vec2 circleCenter, Engine::Vec2 pointOnCircle);
    // Radians, on X and Z.
    static float AngleOnCircle3D(Engine::Vec3 circleCenter, Engine::Vec3 pointOnCircle);
    // One frame (scaled delta) along a circle in the XY plane from angleOnCircle (radians) at
    // angularVelocity (radians per second).
    static Engine::Vec3 MoveInCircle(Engine::Vec3 circleCenter, float radius, float angleOnCircle,
                                     float angularVelocity, bool clockWise = false);
    // The point at startAngle + angle (radians) on the unit circle about circleCenter on the ground
    // plane, with Y = 0.
    static Engine::Vec3 MoveInCircleByAngle3D(Engine::Vec3 circleCenter, float startAngle, float angle);
    // Unit circle in the XY plane (Z = 0), radians.
    static Engine::Vec3 PointOnCircle(Engine::Vec3 circleCenter, float angle);
    // Unit circle on the ground plane (Y = 0), radians.
    static Engine::Vec3 PointOnCircle3D(Engine::Vec3 circleCenter, float angle);
    // A unit vector on the ground plane turned by angle (radians) from vector's ground direction; the
    // length of vector is not kept.
    static Engine::Vec3 RotateByAngle(Engine::Vec3 vector, float angle);

    // The node nearest to referencePoint among those strictly nearer than maxDistance (the first of
    // equals wins); none when no node qualifies. Empty entries are skipped.
    static Engine::Transform* GetClosest(Engine::Vec3 referencePoint,
                                         std::span<Engine::Transform* const> objects,
                                         float maxDistance = std::numeric_limits<float>::infinity());
    // The nearest point (the first of equals wins); (-inf, -inf, -inf) for no points.
    static Engine::Vec3 GetClosest(Engine::Vec3 referencePoint, std::span<const Engine::Vec3> objects);

    // 0 <= result < 360.
    static float NormalizeAngle(float eulerAngle);
    // angle clamped to min..max, with the range moved by whole turns to the one centred nearest angle.
    static float ClampAngle(float angle, float min, float max);
    // The rotation's Z angle rounded to the nearer multiple of anglePrecision (the upper on a tie).
    static Engine::Quat RoundRotation2D(Engine::Quat rotation, float anglePrecision);
    static Engine::Vec2 LimitMagnitude(Engine::Vec2 v, float maxMagnitude);
    static Engine::Vec3 LimitMagnitude(Engine::Vec3 v, float maxMagnitude);

    // Hue 0..0.8, saturation 0.5..0.8, value 0.8..1, opaque; from the engine's random stream.
    static Engine::Color MakeRandomColour();
    // "RGB", "RGBA", "RRGGBB" or "RRGGBBAA" without the '#'; (0, 0, 0, 0) when it does not parse.
    static Engine::Color HexToColor(std::string_view hexCode);
    // Eight upper-case digits RRGGBBAA, no '#'.
    static std::string ColorToHex(Engine::Color colour);
    // Each channel differs by strictly less than tolerance.
    static bool AreColoursEqual(Engine::Color colour1, Engine::Color colour2, float tolerance = 0.02f);
};
