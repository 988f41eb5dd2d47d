#pragma once
#include "engine/core/EnumNames.h"
#include "engine/math/Types.h"

#include <cstdint>

namespace Engine
{
class Transform;
}

namespace PXGameplay
{
// Which of an object's own axes serves as "up" when something is turned to face along a path.
enum class DirectionVector : int32_t
{
    UP = 0,
    DOWN = 1,
    FORWARD = 2,
    BACKWARD = 3,
    LEFT = 4,
    RIGHT = 5,
};

// The world direction of that axis of `transform`; the zero vector for a value outside the list.
Engine::Vec3 AxisOf(DirectionVector direction, const Engine::Transform& transform);
} // namespace PXGameplay

ENGINE_ENUM_NAMES(PXGameplay::DirectionVector, "UP", "DOWN", "FORWARD", "BACKWARD", "LEFT", "RIGHT")
