/*
 * Maps each of six direction values to a transform's up, forward or right axis, negating it for
 * the opposite side.
 */
#include "gameplay/kit/DirectionVector.h"

#include "engine/scene/Transform.h"

namespace PXGameplay
{
Engine::Vec3 AxisOf(DirectionVector direction, const Engine::Transform& transform)
{
    switch (direction)
    {
    case DirectionVector::UP:
        return transform.Up();
    case DirectionVector::DOWN:
        return -transform.Up();
    case DirectionVector::FORWARD:
        return transform.Forward();
    case DirectionVector::BACKWARD:
        return -transform.Forward();
    case DirectionVector::LEFT:
        return -transform.Right();
    case DirectionVector::RIGHT:
        return transform.Right();
    }
    // Reached for a number cast into the enum that matches no case.
    return Engine::Vec3{0.0f};
}
} // namespace PXGameplay
