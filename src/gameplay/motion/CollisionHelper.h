#pragma once
#include "engine/core/Ref.h"

#include <limits>
#include <vector>

namespace Engine
{
class GameObject;
}

// Overlap tests for placing spawned objects.
class CollisionHelper
{
public:
    // Whether target's collider overlaps (where the transforms are now) the collider of any listed
    // object that still exists, is not target and whose position is nearer than distance. A target
    // without a collider counts as intersecting; listed objects without one are skipped.
    static bool
    DoesIntersectWithOtherSpawnedObjects(const Engine::GameObject& target,
                                         const std::vector<Engine::Ref<Engine::GameObject>>& objectsToCheck,
                                         float distance = std::numeric_limits<float>::max());
};
