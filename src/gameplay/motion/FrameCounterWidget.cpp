#include "gameplay/motion/FrameCounterWidget.h"

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"

void FrameCounterWidget::Awake()
{
    m_text = GetComponent<Engine::Text>();
    m_lastTime = Engine::Application::GetClock().EpochMilliseconds();
}

void FrameCounterWidget::Update()
{
    const int64_t now = Engine::Application::GetClock().EpochMilliseconds();
    ++m_framesSinceSample;
    // Frames that end in the millisecond of the last sample are counted into the next one, so the
    // rate never divides by a zero interval.
    if (now <= m_lastTime)
        return;
    const float fps =
        static_cast<float>(m_framesSinceSample) / (static_cast<float>(now - m_lastTime) / 1000.0f);
    m_framesSinceSample = 0;
    m_lastTime = now;
    m_fps.insert(m_fps.begin(), fps);
    if (m_fps.size() > MAX_SAMPLES)
        m_fps.pop_back();
    float sum = 0.0f;
    for (float sample : m_fps)
        sum += sample;
    if (Engine::Text* text = m_text.Get())
        text->SetText("FPS: " + Engine::Format::Number(sum / static_cast<float>(m_fps.size()), "#.##"));
}
