#pragma once
#include "haptics/HapticsManager.h"

namespace PXHaptics::Haptics
{
// The device side of haptics: whether it can vibrate, and one vibration of a kind.
class HapticsBase
{
public:
    virtual ~HapticsBase() = default;
    virtual bool IsSupported() = 0;
    virtual void Trigger(HapticsManager::HapticType type) = 0;
};
} // namespace PXHaptics::Haptics
