#pragma once
#include "engine/core/Ref.h"
#include "gameplay/progress/RollingCounter.h"

#include <cstdint>
#include <string>

namespace Engine
{
class Text;
}

namespace PXGameplay
{
// One named resource, rolling to each new amount, its number with grouped thousands ("12,345") in the
// player's culture. The resource must be registered before the counter is created.
class ResourcesWidget : public RollingCounter
{
    ENGINE_TYPE(PXGameplay::ResourcesWidget, PXGameplay::RollingCounter)

public:
    // Follows only changes of this counter's own resource.
    void HandleResourceChanged(const std::string& resource, int64_t newAmmount);

    // For rigs built in code (set before the object is switched on).
    void SetResource(std::string resource, Engine::Ref<Engine::Text> currentValue);

protected:
    void Awake() override;
    void OnDestroy() override;
    void RefreshLabel() override;

private:
    Engine::Ref<Engine::Text> m_currentValue; // designer-set
    std::string m_resource;                   // designer-set
    std::string m_resourcePrefix;             // designer-set
    std::string m_resourceSuffix;             // designer-set
    bool m_listening = false;
    ENGINE_FIELDS(m_currentValue, m_resource, m_resourcePrefix, m_resourceSuffix)
};
} // namespace PXGameplay
