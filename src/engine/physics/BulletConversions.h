#pragma once
// Private to the physics module: only src/engine/physics/*.cpp include this header (it pulls in
// Bullet, which no other part of the code base may see).
#include "engine/math/Types.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace Engine::Detail
{
inline btVector3 ToBullet(Vec3 v)
{
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(Quat q)
{
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 FromBullet(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
inline Quat FromBullet(const btQuaternion& q)
{
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBullet(Vec3 position, Quat rotation)
{
    return btTransform(ToBullet(rotation), ToBullet(position));
}
} // namespace Engine::Detail
