#pragma once
#include "core/HapticsService.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace PXCore
{
// The facade's access to haptics. The manager is a scene behaviour, so it is held weakly and reached
// through the service interface it implements; every operation throws Engine::NullReferenceError once
// it is gone.
class HapticsAccess
{
public:
    using HapticType = IHapticsService::HapticType;

    // std::invalid_argument when the behaviour is not a haptics service.
    explicit HapticsAccess(Engine::Ref<Engine::Behaviour> hapticsManager);
    // None once the manager is gone.
    IHapticsService* GetHapticsManager() const;

    void Trigger(HapticType hapticType) { Service("Trigger").Trigger(hapticType); }
    void TriggerBurst(int32_t hapticBurstAmount, float timeBetweenHapticsBurst, HapticType hapticType,
                      bool useRealTime)
    {
        Service("TriggerBurst")
            .TriggerBurst(hapticBurstAmount, timeBetweenHapticsBurst, hapticType, useRealTime);
    }
    bool GetEnabled() const { return Service("GetEnabled").Enabled(); }
    void SetEnabled(bool enabled) { Service("SetEnabled").SetEnabled(enabled); }
    bool GetSupported() const { return Service("GetSupported").Supported(); }

private:
    IHapticsService& Service(const char* operation) const;

    Engine::Ref<Engine::Behaviour> m_hapticsManager;
};
} // namespace PXCore
