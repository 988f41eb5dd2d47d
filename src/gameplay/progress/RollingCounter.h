#pragma once
#include "core/HapticsService.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "gameplay/progress/LabelText.h"

#include <cstdint>

namespace PXGameplay
{
// What the coin and resource counters share: a shown amount that rolls towards its target by a
// fraction of the rest every few hundredths of a second (then by ones), ticking haptics while it rolls
// when asked to. The derived counter decides where the amount comes from and how its label reads.
class RollingCounter : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::RollingCounter, Engine::Behaviour)

public:
    using HapticType = PXCore::IHapticsService::HapticType;

    // Animating towards a new target rolls on from the old target; not animating jumps there.
    void SetValue(int64_t newValue, bool animate);
    // Gathers the frame's time towards the next tick; ticks `m_hapticType` when enough has gathered.
    void DoHaptics();

    int64_t Value() const { return m_value; }
    int64_t ShownValue() const { return m_followValue; }

    // For rigs built in code (set before the counter starts).
    void SetHaptics(bool enabled, float timeBetweenHaptics, HapticType hapticType);
    void SetRolling(int32_t valueInterpSpeed, float valueDelay);

protected:
    // Target and shown amount become `value`, the label shows it and the stepping routine starts.
    void BeginRolling(int64_t value);
    virtual void RefreshLabel() = 0;

    // The label's text for the shown amount, built without allocating once it has grown to size.
    LabelText m_text;
    int32_t m_valueInterpSpeed = 4; // designer-set
    float m_valueDelay = 0.03f;     // designer-set

private:
    Engine::Routine Roll();

    bool m_hapticsEnabled = false;               // designer-set
    float m_timeBetweenHaptics = 0.2f;           // designer-set
    HapticType m_hapticType = HapticType::LIGHT; // designer-set
    float m_hapticTimer = 0.0f;
    int64_t m_value = 0;
    int64_t m_followValue = 0;
    ENGINE_FIELDS(m_valueInterpSpeed, m_valueDelay, m_hapticsEnabled, m_timeBetweenHaptics, m_hapticType)
};
} // namespace PXGameplay
