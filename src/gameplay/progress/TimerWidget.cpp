#include "gameplay/progress/TimerWidget.h"

#include "engine/time/Time.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace PXGameplay
{
void TimerWidget::Awake()
{
    std::stable_sort(m_timeActions.begin(), m_timeActions.end(),
                     [](const TimeAction& a, const TimeAction& b) { return a.time > b.time; });
}

void TimerWidget::StartTimer()
{
    m_timer = 0.0f;
    m_running = true;
    m_countDown = false;
}

void TimerWidget::StartCountDown(float seconds, std::function<void()> callback)
{
    m_time = seconds;
    m_timer = seconds;
    m_running = true;
    m_countDown = true;
    m_countDownFinishedCallback = std::move(callback);
}

void TimerWidget::Reset()
{
    // A count-down starts again from its length and a count-up from 0; the other way round a reset
    // count-down would end at once and a count-up would jump to a stale length.
    m_timer = m_countDown ? m_time : 0.0f;
    ShowTime();
}

void TimerWidget::Update()
{
    if (!m_running)
        return;
    if (m_countDown)
    {
        m_timer -= Engine::Time::DeltaTime();
        if (m_timer <= 0.0f)
        {
            m_timer = 0.0f;
            m_running = false;
            // Taken out first: the callback may start the next count-down with a callback of its own.
            std::function<void()> finished = std::exchange(m_countDownFinishedCallback, {});
            if (finished)
                finished();
        }
    }
    else
        m_timer += Engine::Time::DeltaTime();

    const int32_t second = static_cast<int32_t>(std::floor(m_timer));
    ShowTime();
    if (!m_timeActions.empty() && second != m_lastSecond)
        FireDueAction(second);
    m_lastSecond = second;
}

void TimerWidget::FireDueAction(int32_t second)
{
    // The list runs largest time first. Counting down, the first entry is the next one due; counting
    // up, the last is, and it is due once the second has risen to it (taking the first, as a
    // count-down does, would fire an action set for 5 s at once at 0 s).
    const size_t due = m_countDown ? 0 : m_timeActions.size() - 1;
    const int32_t time = m_timeActions[due].time;
    if (m_countDown ? time < second : time > second)
        return;
    s_actionTime = second;
    // Run in place (a copy of the event would leave its runtime listeners behind), then taken off.
    m_timeActions[due].action.Invoke();
    if (due < m_timeActions.size())
        m_timeActions.erase(m_timeActions.begin() + static_cast<std::ptrdiff_t>(due));
}

void TimerWidget::ShowTime()
{
    Engine::Text* display = m_display.Get();
    if (!display)
        return;
    const int32_t second = static_cast<int32_t>(std::floor(m_timer));
    m_text.Clear();
    switch (m_displayFormat)
    {
    case Format::SECONDS:
        m_text.AppendNumber(second);
        break;
    case Format::SECONDS_PLUS_1:
        m_text.AppendNumber(second + 1);
        break;
    case Format::MINUTES_SECONDS:
        m_text.AppendNumber(static_cast<int32_t>(std::floor(m_timer / 60.0f)), 2)
            .Append(":")
            .AppendNumber(second % 60, 2);
        break;
    }
    m_text.WriteTo(*display);
}
} // namespace PXGameplay
