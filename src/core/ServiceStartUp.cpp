/*
 * Keeps one start-up function pointer per service step in a fixed table and makes the persistent
 * objects that services sit on. Registration writes a slot and lookup reads it, both through the
 * same range check.
 */
#include "core/ServiceStartUp.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"

#include <array>
#include <stdexcept>
#include <string>

namespace PXCore
{
namespace
{
// A function-local static is built on first use, so code that registers during static
// initialisation finds a ready table of nulls.
std::array<ServiceStartUp, SERVICE_STEP_COUNT>& Steps()
{
    static std::array<ServiceStartUp, SERVICE_STEP_COUNT> steps{};
    return steps;
}

size_t IndexOf(ServiceStep step)
{
    const auto index = static_cast<int32_t>(step);
    if (index < 0 || index >= SERVICE_STEP_COUNT)
        throw std::out_of_range("ServiceStep " + std::to_string(index) + " does not exist");
    return static_cast<size_t>(index);
}
} // namespace

Engine::GameObject& CreatePersistentSibling(const char* name, const Engine::GameObject& sibling)
{
    Engine::GameObject& object = Engine::GameObject::Create(name, sibling.Transform().Parent());
    Engine::Object::DontDestroyOnLoad(&object);
    return object;
}

void RegisterServiceStartUp(ServiceStep step, ServiceStartUp startUp)
{
    Steps()[IndexOf(step)] = startUp;
}

ServiceStartUp RegisteredServiceStartUp(ServiceStep step)
{
    return Steps()[IndexOf(step)];
}
} // namespace PXCore
