#pragma once
#include "core/BaseBehaviour.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>

namespace PXHaptics::Haptics
{
class HapticsBase;

// Short vibration feedback: on request, in bursts, and by itself when a UI control is pressed. Lives on
// the start-up's "Haptics" object for the whole run; the device side is a HapticsBase.
class HapticsManager : public PXCore::Utils::BaseBehaviour
{
    ENGINE_TYPE(PXHaptics::Haptics::HapticsManager, PXCore::Utils::BaseBehaviour)

public:
    enum class HapticType : int32_t
    {
        SELECTION = 0,
        LIGHT = 1,
        MEDIUM = 2,
        HEAVY = 3,
        NOTIFICATION = 4,
        SUCCESS = 5,
        WARNING = 6,
        FAIL = 7,
    };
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
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // Fixed when the manager is initialised.
    bool Supported() const { return m_supported; }
    // Vibrates when there is a supported device and the switch is on.
    void Trigger(HapticType type);
    // `hapticBurstAmount` triggers, each followed by a wait of up to `timeBetweenHapticsBurst` seconds
    // (a random share of it), in real or game time. Each trigger checks the switch again.
    void TriggerBurst(int32_t hapticBurstAmount, float timeBetweenHapticsBurst, HapticType hapticType,
                      bool useRealTime);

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
