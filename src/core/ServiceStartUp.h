#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
class DataAsset;
class GameObject;
} // namespace Engine

namespace PXCore
{
// The start-up steps of the framework services above the core. Each service's folder registers its
// step together with its types; the bootstrap runs them in this order, after the core step and the
// outside-service access objects, and before it switches on the game's objects.
enum class ServiceStep : int32_t
{
    AUDIO = 0,
    HAPTICS = 1,
};
inline constexpr int32_t SERVICE_STEP_COUNT = 2;

// A scene object that survives scene loads, next to `sibling` (under the same parent).
Engine::GameObject& CreatePersistentSibling(const char* name, const Engine::GameObject& sibling);

// What a service step gets from the bootstrap: the designer's assets, the bootstrap's object (persistent
// services sit next to it) and a holder that keeps plain services for the whole app run.
class ServiceStartUpContext
{
public:
    ServiceStartUpContext(Engine::GameObject& bootstrapObject, Engine::DataAsset* audioInterface,
                          std::vector<std::shared_ptr<void>>& keptServices)
        : m_bootstrapObject(bootstrapObject), m_audioInterface(audioInterface), m_keptServices(keptServices)
    {
    }

    Engine::GameObject& BootstrapObject() const { return m_bootstrapObject; }
    // A scene object for a service behaviour, next to the bootstrap's and surviving scene loads.
    Engine::GameObject& CreateServiceObject(const char* name) const
    {
        return CreatePersistentSibling(name, m_bootstrapObject);
    }
    // The bootstrap's designer-set audio interface asset; null when none is set.
    Engine::DataAsset* AudioInterface() const { return m_audioInterface; }

    // Keeps a plain service until the engine shuts down, after every scene object; services kept later
    // go first.
    template <class T> T& Keep(std::unique_ptr<T> service)
    {
        T& kept = *service;
        m_keptServices.push_back(std::shared_ptr<T>(std::move(service)));
        return kept;
    }

private:
    Engine::GameObject& m_bootstrapObject;
    Engine::DataAsset* m_audioInterface;
    std::vector<std::shared_ptr<void>>& m_keptServices;
};

using ServiceStartUp = void (*)(ServiceStartUpContext& context);

// Registering a step again replaces it (registration functions may run more than once).
void RegisterServiceStartUp(ServiceStep step, ServiceStartUp startUp);
// The registered step; null when the service is not part of this build.
ServiceStartUp RegisteredServiceStartUp(ServiceStep step);
} // namespace PXCore
