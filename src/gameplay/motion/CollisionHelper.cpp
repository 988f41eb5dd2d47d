#include "gameplay/motion/CollisionHelper.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Penetration.h"
#include "engine/scene/Transform.h"

bool CollisionHelper::DoesIntersectWithOtherSpawnedObjects(
    const Engine::GameObject& target, const std::vector<Engine::Ref<Engine::GameObject>>& objectsToCheck,
    float distance)
{
    const Engine::Collider* own = target.GetComponent<Engine::Collider>();
    if (own == nullptr)
        return true;
    const Engine::Vec3 position = target.Transform().Position();
    // Squared in double, where the default distance squared does not overflow.
    const double limit = static_cast<double>(distance) * static_cast<double>(distance);
    for (const Engine::Ref<Engine::GameObject>& ref : objectsToCheck)
    {
        const Engine::GameObject* other = ref.Get();
        if (other == nullptr || other == &target)
            continue;
        if (static_cast<double>(Engine::Math::SqrMagnitude(other->Transform().Position() - position)) >=
            limit)
            continue;
        // Every mesh collider of the engine is a convex hull, so every collider found can be tested.
        const Engine::Collider* collider = other->GetComponent<Engine::Collider>();
        if (collider && Engine::ComputePenetration(*own, *collider))
            return true;
    }
    return false;
}
