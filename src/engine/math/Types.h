#pragma once
// The engine's vector types. glm's core headers are light; the heavier helpers stay in Math.cpp.
// glm's default constructors leave values uninitialised: write Vec3{} (zero) and Math::IdentityQuat().
#include "engine/math/Color.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine
{
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat; // w, x, y, z; identity is Quat(1, 0, 0, 0)
using Mat4 = glm::mat4;

// Axis-aligned rectangle: position of the lower-left corner and size.
struct Rect
{
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};
} // namespace Engine
