#pragma once
#include "engine/math/Types.h"

#include <cstdint>

namespace PXGameplay
{
// One sample of a ghost: the pose, and the events since the previous sample (bit k: event k).
struct Frame
{
    Engine::Vec3 position{0.0f};
    Engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int32_t frameEvent = 0;

    bool operator==(const Frame&) const = default;
};
} // namespace PXGameplay
