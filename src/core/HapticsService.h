#pragma once
#include "engine/core/EnumNames.h"

#include <cstdint>

namespace PXCore
{
// What the facade asks of the haptics service. The haptics manager implements it, so the core reaches
// haptics without depending on the haptics folder.
class IHapticsService
{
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

    virtual ~IHapticsService() = default;

    virtual void Trigger(HapticType type) = 0;
    virtual void TriggerBurst(int32_t hapticBurstAmount, float timeBetweenHapticsBurst, HapticType hapticType,
                              bool useRealTime) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Supported() const = 0;
};
} // namespace PXCore

// Asset files name the kind of a tick ("LIGHT") as well as number it.
ENGINE_ENUM_NAMES(PXCore::IHapticsService::HapticType, "SELECTION", "LIGHT", "MEDIUM", "HEAVY",
                  "NOTIFICATION", "SUCCESS", "WARNING", "FAIL")
