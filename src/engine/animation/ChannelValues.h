#pragma once
#include "engine/math/Color.h"
#include "engine/math/Types.h"

// An animated property's value spread over its channels (x, y, z, w; r, g, b, a) and gathered back.
namespace Engine::ChannelValues
{
inline void Take(const Vec2& v, float* values)
{
    values[0] = v.x, values[1] = v.y;
}
inline void Take(const Vec3& v, float* values)
{
    values[0] = v.x, values[1] = v.y, values[2] = v.z;
}
inline void Take(const Vec4& v, float* values)
{
    values[0] = v.x, values[1] = v.y, values[2] = v.z, values[3] = v.w;
}
inline void Take(const Color& c, float* values)
{
    values[0] = c.r, values[1] = c.g, values[2] = c.b, values[3] = c.a;
}
inline Color ColorOf(const float* v)
{
    return Color(v[0], v[1], v[2], v[3]);
}
} // namespace Engine::ChannelValues
