#pragma once
#include "engine/core/Ref.h"
#include "haptics/HapticsManager.h"

#include <cstdint>

namespace PXCore
{
// The facade's access to haptics. The manager is a scene behaviour, so it is held weakly; every
// operation throws Engine::NullReferenceError once it is gone.
class HapticsAccess
{
public:
    using HapticType = PXHaptics::Haptics::HapticsManager::HapticType;

    explicit HapticsAccess(Engine::Ref<PXHaptics::Haptics::HapticsManager> hapticsManager)
        : m_hapticsManager(hapticsManager)
    {
    }
    Engine::Ref<PXHaptics::Haptics::HapticsManager> GetHapticsManager() const { return m_hapticsManager; }

    void Trigger(HapticType hapticType) { m_hapticsManager->Trigger(hapticType); }
    void TriggerBurst(int32_t hapticBurstAmount, float timeBetweenHapticsBurst, HapticType hapticType,
                      bool useRealTime)
    {
        m_hapticsManager->TriggerBurst(hapticBurstAmount, timeBetweenHapticsBurst, hapticType, useRealTime);
    }
    bool GetEnabled() const { return m_hapticsManager->Enabled(); }
    void SetEnabled(bool enabled) { m_hapticsManager->SetEnabled(enabled); }
    bool GetSupported() const { return m_hapticsManager->Supported(); }

private:
    Engine::Ref<PXHaptics::Haptics::HapticsManager> m_hapticsManager;
};
} // namespace PXCore
