#pragma once
#include "core/MonoSingleton.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <map>
#include <string>

namespace PXGameplay
{
// Named resources besides the coins, each kept as decimal text in its own preference entry
// ("Resource_" + id). Which ids exist is up to the game: a resource has an amount from its
// registration on, and naming one that was never registered is a programming error.
class ResourcesManager : public PXCore::Utils::MonoSingleton<ResourcesManager>
{
    ENGINE_TYPE(PXGameplay::ResourcesManager, PXCore::Utils::MonoSingleton<ResourcesManager>)

public:
    static constexpr const char* PREFS_RESOURCE = "Resource_";
    using StringLongDelegate = Engine::Delegate<void(const std::string&, int64_t)>;
    // The resource id and its new amount, after every change and at registration.
    static inline Engine::Event<const std::string&, int64_t> ResourceValueChanged;

    void Init() override {}
    // Reads the stored amount (0 when absent or not a number). Registering an id twice throws
    // Engine::InvalidOperationError.
    void RegisterResource(const std::string& resourceId);
    // The calls below throw std::out_of_range for an id that was never registered.
    int64_t GetResource(const std::string& resourceId) const;
    void Add(const std::string& resourceId, int64_t value);
    void OverrideValue(const std::string& resourceId, int64_t newValue);
    // False, and nothing changes, when the amount is below the cost.
    bool Purchase(const std::string& resourceId, int64_t cost);
    bool CanAfford(const std::string& resourceId, int64_t cost) const;

    static void SendResourceValueChanged(const std::string& resource, int64_t newValue)
    {
        ResourceValueChanged.Send(resource, newValue);
    }

private:
    int64_t& Amount(const std::string& resourceId, const char* operation);
    const int64_t& Amount(const std::string& resourceId, const char* operation) const;
    void Store(const std::string& resourceId, int64_t newValue);

    std::map<std::string, int64_t> m_resourcesValues;
};
} // namespace PXGameplay
