/*
 * Checks at construction that the behaviour implements the haptics interface, then repeats the
 * cast on each call, because the weakly held manager may have been destroyed since.
 */
#include "core/HapticsAccess.h"

#include "engine/core/Errors.h"

#include <stdexcept>
#include <string>

namespace PXCore
{
HapticsAccess::HapticsAccess(Engine::Ref<Engine::Behaviour> hapticsManager) : m_hapticsManager(hapticsManager)
{
    // A null reference passes here and surfaces only when an operation calls Service().
    if (hapticsManager && !dynamic_cast<IHapticsService*>(hapticsManager.Get()))
        throw std::invalid_argument("HapticsAccess: " + hapticsManager->GetType().Name() +
                                    " is not a haptics service");
}

IHapticsService* HapticsAccess::GetHapticsManager() const
{
    return dynamic_cast<IHapticsService*>(m_hapticsManager.Get());
}

IHapticsService& HapticsAccess::Service(const char* operation) const
{
    IHapticsService* service = GetHapticsManager();
    if (!service)
        throw Engine::NullReferenceError(std::string("HapticsAccess.") + operation +
                                         ": the haptics manager is gone");
    return *service;
}
} // namespace PXCore
