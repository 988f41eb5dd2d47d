#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/PersistentEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Type.h"
#include "gameplay/progress/LabelText.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine
{
class Text;
}

namespace PXGameplay
{
// A timer that counts up, or down to 0, shows its time and fires the designer's actions at whole
// seconds: counting down, an action fires when the shown second falls to its time; counting up, when
// it rises to it.
class TimerWidget : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::TimerWidget, Engine::Behaviour)

public:
    enum class Format : int32_t
    {
        MINUTES_SECONDS = 0,
        SECONDS = 1,
        SECONDS_PLUS_1 = 2,
    };

    struct TimeAction
    {
        ENGINE_RECORD(PXGameplay::TimerWidget::TimeAction)

    public:
        int32_t time = 0; // whole seconds
        Engine::PersistentEvent action;
        ENGINE_FIELDS(time, action)
    };

    // The whole second at which the last time action fired.
    static int32_t ActionTime() { return s_actionTime; }

    void SetDisplay(Engine::Ref<Engine::Text> display) { m_display = display; }
    bool IsRunning() const { return m_running; }
    float GetTime() const { return m_timer; }
    void StartTimer();
    void ResumeTimer() { m_running = true; }
    void PauseTimer() { m_running = false; }
    // Back to where the timer started: 0 counting up, the last count-down's length counting down.
    void Reset();
    void StartCountDown(float seconds, std::function<void()> callback = {});
    void AddTime(float seconds) { m_timer += seconds; }

    // For rigs built in code (set before the object is switched on).
    void SetDisplayFormat(Format format) { m_displayFormat = format; }
    void SetTimeActions(std::vector<TimeAction> actions) { m_timeActions = std::move(actions); }
    const std::vector<TimeAction>& TimeActions() const { return m_timeActions; }

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowTime();
    void FireDueAction(int32_t second);

    Engine::Ref<Engine::Text> m_display;              // designer-set
    Format m_displayFormat = Format::MINUTES_SECONDS; // designer-set
    std::vector<TimeAction> m_timeActions;            // designer-set; kept largest time first
    float m_timer = 0.0f;
    bool m_running = false;
    bool m_countDown = false;
    float m_time = 0.0f;
    int32_t m_lastSecond = -1;
    std::function<void()> m_countDownFinishedCallback;
    LabelText m_text;
    static inline int32_t s_actionTime = 0;
    ENGINE_FIELDS(m_display, m_displayFormat, m_timeActions)
};
} // namespace PXGameplay

ENGINE_ENUM_NAMES(PXGameplay::TimerWidget::Format, "MINUTES_SECONDS", "SECONDS", "SECONDS_PLUS_1")
