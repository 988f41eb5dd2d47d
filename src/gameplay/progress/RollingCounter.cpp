#include "gameplay/progress/RollingCounter.h"

#include "core/Pellix.h"
#include "core/Umbrella.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace PXGameplay
{
void RollingCounter::SetHaptics(bool enabled, float timeBetweenHaptics, HapticType hapticType)
{
    m_hapticsEnabled = enabled;
    m_timeBetweenHaptics = timeBetweenHaptics;
    m_hapticType = hapticType;
}

void RollingCounter::SetRolling(int32_t valueInterpSpeed, float valueDelay)
{
    m_valueInterpSpeed = valueInterpSpeed;
    m_valueDelay = valueDelay;
}

void RollingCounter::BeginRolling(int64_t value)
{
    m_value = value;
    m_followValue = value;
    RefreshLabel();
    StartCoroutine(Roll());
    // A divisor of 0 would divide the step by zero; 1 jumps straight to the target.
    m_valueInterpSpeed = std::max(m_valueInterpSpeed, 1);
}

void RollingCounter::SetValue(int64_t newValue, bool animate)
{
    if (!animate)
        m_followValue = newValue;
    else if (newValue != m_value)
        m_followValue = m_value;
    m_value = newValue;
    RefreshLabel();
}

Engine::Routine RollingCounter::Roll()
{
    while (true)
    {
        co_await Engine::WaitForSeconds{m_valueDelay};
        if (m_followValue == m_value)
            continue;
        // Integer division truncates towards zero, so the steps shrink to 0 near the target and the
        // last stretch goes by ones, up or down.
        int64_t step = (m_value - m_followValue) / m_valueInterpSpeed;
        if (step == 0)
            step = m_value > m_followValue ? 1 : -1;
        m_followValue += step;
        DoHaptics();
        RefreshLabel();
    }
}

void RollingCounter::DoHaptics()
{
    if (!m_hapticsEnabled)
        return;
    m_hapticTimer += Engine::Time::DeltaTime();
    if (m_hapticTimer < m_timeBetweenHaptics)
        return;
    m_hapticTimer -= m_timeBetweenHaptics;
    // A counter in a rig without the haptics service (a screen tried on its own) rolls on silently
    // rather than stopping at its first tick.
    if (PXCore::Umbrella::Haptics())
        Pellix::TriggerHaptics(m_hapticType);
}
} // namespace PXGameplay
