#pragma once
#include "core/BaseBehaviour.h"
#include "core/HapticsService.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>

namespace PXHaptics::Haptics
{
class HapticsBase;

// Short vibration feedback: on request, in bursts, and by itself when a UI control is pressed. Lives on
// the start-up's "Haptics" object for the whole run; the device side is a HapticsBase.
class HapticsManager : public PXCore::Utils::BaseBehaviour, public PXCore::IHapticsService
{
    ENGINE_TYPE(PXHaptics::Haptics::HapticsManager, PXCore::Utils::BaseBehaviour)

public:
    using HapticType = PXCore::IHapticsService::HapticType;
    static constexpr const char* HAPTIC_ENABLED = "haptic_enabled";
    // UI controls with this tag give no automatic feedback when pressed.
    static constexpr const char* DONT_TRIGGER_HAPTIC_TAG = "DontTriggerHaptic";

    HapticsManager();
    ~HapticsManager() override;

    // This platform's device: a game controller's motors when one is connected.
    void Initialise();
    // A given device (another platform, or a test's).
    void Initialise(std::unique_ptr<HapticsBase> haptics);

    // The stored switch (default on).
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    // Fixed when the manager is initialised.
    bool Supported() const override { return m_supported; }
    // Vibrates when there is a supported device and the switch is on.
    void Trigger(HapticType type) override;
    // `hapticBurstAmount` triggers, each followed by a wait of up to `timeBetweenHapticsBurst` seconds
    // (a random share of it), in real or game time. Each trigger checks the switch again.
    void TriggerBurst(int32_t hapticBurstAmount, float timeBetweenHapticsBurst, HapticType hapticType,
                      bool useRealTime) override;

    HapticsBase* Device() const { return m_haptics.get(); }

protected:
    // After the UI has handled this frame's presses.
    void LateUpdate() override;

private:
    Engine::Routine Burst(int32_t amount, float gap, HapticType type, bool useRealTime);

    std::unique_ptr<HapticsBase> m_haptics;
    bool m_supported = false;
    bool m_enabled = true; // the switch while there is no save store
};
} // namespace PXHaptics::Haptics
