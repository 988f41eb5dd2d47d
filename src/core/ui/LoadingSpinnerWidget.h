#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class GameObject;
}

namespace PXCore::UI
{
// A spinner shown while at least one request is outstanding, with the objects that go with it.
class LoadingSpinnerWidget : public Engine::Behaviour
{
    ENGINE_TYPE(PXCore::UI::LoadingSpinnerWidget, Engine::Behaviour)

public:
    void AddRequest();
    // Hides at zero; more removes than adds leave the count at zero.
    void RemoveRequest();
    void Clear();
    void ActivateSpinner(bool active);
    void ActivateTurnOnObjects(bool active);
    int32_t PendingRequests() const { return m_numPendingRequests; }

protected:
    void Awake() override;

private:
    std::vector<Engine::Ref<Engine::GameObject>> m_turnOnObjects; // designer-set
    int32_t m_numPendingRequests = 0;
    ENGINE_FIELDS(m_turnOnObjects)
};
} // namespace PXCore::UI
