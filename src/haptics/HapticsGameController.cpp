/*
 * Turns each kind of haptic feedback into one pulse on a rumble device that it owns. PulseFor is a
 * fixed table of low strength, high strength and milliseconds, and Trigger passes the chosen row
 * to the device.
 */
#include "haptics/HapticsGameController.h"

#include "engine/platform/Rumble.h"

namespace PXHaptics::Haptics
{
HapticsGameController::HapticsGameController(std::unique_ptr<Engine::Rumble> rumble)
    : m_rumble(std::move(rumble))
{
}

// Defined here because the header only forward-declares Engine::Rumble, and unique_ptr needs the
// complete type to delete it.
HapticsGameController::~HapticsGameController() = default;

bool HapticsGameController::IsSupported()
{
    return m_rumble && m_rumble->IsAvailable();
}

HapticsGameController::Pulse HapticsGameController::PulseFor(HapticsManager::HapticType type)
{
    using T = HapticsManager::HapticType;
    switch (type)
    {
    case T::SELECTION:
        return {0.0f, 0.25f, 20};
    case T::LIGHT:
        return {0.15f, 0.35f, 30};
    case T::MEDIUM:
        return {0.35f, 0.5f, 45};
    case T::HEAVY:
        return {0.7f, 0.7f, 60};
    case T::NOTIFICATION:
        return {0.3f, 0.5f, 80};
    case T::SUCCESS:
        return {0.2f, 0.6f, 90};
    case T::WARNING:
        return {0.5f, 0.5f, 110};
    case T::FAIL:
        return {0.8f, 0.4f, 140};
    }
    // Reached only by a value outside the enum; it gets the same pulse as SELECTION.
    return {0.0f, 0.25f, 20};
}

void HapticsGameController::Trigger(HapticsManager::HapticType type)
{
    if (!m_rumble)
        return;
    const Pulse pulse = PulseFor(type);
    m_rumble->Play(pulse.low, pulse.high, pulse.milliseconds);
}
} // namespace PXHaptics::Haptics
