#pragma once
#include "engine/core/Object.h"

#include <vector>

namespace Engine::Detail
{
// Destroy requests wait here until the end of the frame (or until their delay has passed).
struct PendingDestroy
{
    Ref<Object> target;
    double dueTime;
};
std::vector<PendingDestroy>& DestroyQueue();
} // namespace Engine::Detail
