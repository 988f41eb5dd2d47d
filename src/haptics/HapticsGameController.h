#pragma once
#include "haptics/HapticsBase.h"

#include <memory>

namespace Engine
{
class Rumble;
}

namespace PXHaptics::Haptics
{
// Haptics on a desktop: a connected game controller's motors, a short pulse whose strength and length
// follow the kind of feedback. Without motors it reports unsupported and does nothing.
class HapticsGameController final : public HapticsBase
{
public:
    explicit HapticsGameController(std::unique_ptr<Engine::Rumble> rumble);
    ~HapticsGameController() override;

    bool IsSupported() override;
    void Trigger(HapticsManager::HapticType type) override;

    struct Pulse
    {
        float low;
        float high;
        int32_t milliseconds;
    };
    static Pulse PulseFor(HapticsManager::HapticType type);

private:
    std::unique_ptr<Engine::Rumble> m_rumble;
};
} // namespace PXHaptics::Haptics
