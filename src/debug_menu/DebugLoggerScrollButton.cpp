/*
 * Turns a held press into scrolling: pressing starts a coroutine that adds up fractions of lines
 * each frame and passes whole ones to the page, and releasing stops it.
 */
#include "debug_menu/DebugLoggerScrollButton.h"

#include "debug_menu/DebugLoggerDebugPage.h"

#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace PXDebug
{
void DebugLoggerScrollButton::Initialize(DebugLoggerDebugPage* loggerUI, int32_t direction)
{
    m_loggerUI = Engine::Ref<DebugLoggerDebugPage>(loggerUI);
    m_direction = direction;
}

// The clamp holds the top speed after MAX_SPEED_TIME. Halfway, at 1.5 seconds, the result is
// 10^0.5 * 0.1 * 200, about 63.
float DebugLoggerScrollButton::Speed(float pressTime)
{
    return std::pow(10.0f, std::min(pressTime, MAX_SPEED_TIME) / MAX_SPEED_TIME) * 0.1f * MAX_SPEED;
}

void DebugLoggerScrollButton::OnPointerDown(Engine::PointerEventData& data)
{
    // A second press without a release would otherwise leave two routines scrolling.
    if (m_held)
        StopCoroutine(m_routine);
    m_held = true;
    m_routine = StartCoroutine(ScrollWhileHeld());
}

void DebugLoggerScrollButton::OnPointerUp(Engine::PointerEventData& data)
{
    if (m_held)
        StopCoroutine(m_routine);
    m_held = false;
}

Engine::Routine DebugLoggerScrollButton::ScrollWhileHeld()
{
    float pressTime = 0.0f;
    float timer = 0.0f;
    while (true)
    {
        co_await Engine::NextFrame{};
        const float frame = Engine::Time::UnscaledDeltaTime();
        pressTime += frame;
        timer += frame * Speed(pressTime);
        if (timer >= 1.0f)
        {
            // The fraction carries over: 2.6 scrolls 2 lines and keeps 0.6.
            const float lines = std::floor(timer);
            if (m_loggerUI)
                m_loggerUI->Scroll(static_cast<int32_t>(lines) * m_direction);
            timer -= lines;
        }
    }
}
} // namespace PXDebug
