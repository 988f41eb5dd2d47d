/*
 * Shows experience as a bar and two level labels, driven by ExperienceManager's events. The
 * handlers set a target fraction through SetValue, and the Fill coroutine moves the shown fraction
 * towards it in timed steps. Awake subscribes, takes the current state and starts that coroutine;
 * OnDestroy unsubscribes.
 */
#include "gameplay/progress/ExperienceWidget.h"

#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/progress/ExperienceManager.h"

#include <algorithm>

namespace PXGameplay
{
void ExperienceWidget::SetParts(Engine::Ref<Engine::Text> levelText, Engine::Ref<Engine::Text> nextLevelText,
                                Engine::Ref<Engine::Image> progressImage)
{
    m_levelText = levelText;
    m_nextLevelText = nextLevelText;
    m_progressImage = progressImage;
}

void ExperienceWidget::Awake()
{
    // A divisor of 0 would divide the step by zero; 1 jumps straight to the target.
    m_valueInterpSpeed = std::max(m_valueInterpSpeed, 1);
    ExperienceManager::XPChanged.Add({this, &ExperienceWidget::HandleXPChanged});
    ExperienceManager::LevelUp.Add({this, &ExperienceWidget::HandleLevelUp});
    m_listening = true;
    Init();
    StartCoroutine(Fill());
}

void ExperienceWidget::OnDestroy()
{
    if (!m_listening)
        return;
    ExperienceManager::XPChanged.Remove({this, &ExperienceWidget::HandleXPChanged});
    ExperienceManager::LevelUp.Remove({this, &ExperienceWidget::HandleLevelUp});
    m_listening = false;
}

void ExperienceWidget::Init()
{
    const Engine::Ref<ExperienceManager> manager = ExperienceManager::Instance();
    if (!manager)
        return;
    const int32_t level = manager->Level();
    // Levels are stored from 0 but shown from 1, so level 0 reads 1 with 2 as the next.
    WriteLevel(m_levelText.Get(), level + 1);
    WriteLevel(m_nextLevelText.Get(), level + 2);
    SetValue(manager->CurrentXPNormalized(), false);
}

void ExperienceWidget::WriteLevel(Engine::Text* label, int32_t shownLevel)
{
    if (!label)
        return;
    m_text.Clear().Append(m_prefix).Append(" ").AppendNumber(shownLevel).Append(" ").Append(m_suffix);
    m_text.WriteTo(*label);
}

void ExperienceWidget::HandleXPChanged(float obj)
{
    SetValue(obj, true);
}

void ExperienceWidget::HandleLevelUp(int32_t, int32_t)
{
    Init();
}

void ExperienceWidget::SetValue(float newValue, bool animate)
{
    // An animated change first finishes the previous one: with 0.3 shown and a target of 0.4, a
    // new target of 0.6 shows 0.4 at once and fills on from there. Repeating the current target
    // leaves a running fill undisturbed.
    if (!(animate && Engine::Math::Approximately(newValue, m_value)))
        m_followValue = animate ? m_value : newValue;
    m_value = newValue;
    ShowFill();
}

void ExperienceWidget::ShowFill()
{
    if (Engine::Image* bar = m_progressImage.Get())
        bar->SetFillAmount(m_followValue);
}

Engine::Routine ExperienceWidget::Fill()
{
    while (true)
    {
        co_await Engine::WaitForSeconds{m_valueDelay};
        const float remaining = m_value - m_followValue;
        // A negative remainder is also below the step, so a falling value snaps down instead of
        // rolling. With a divisor of 4 and a step of 0.02, going from 0 to 0.5 first adds 0.125;
        // at 0.05 left the quarter is only 0.0125, so 0.02 is added. The step never exceeds what
        // remains, so the bar cannot overshoot.
        if (Engine::Math::Approximately(m_followValue, m_value) || remaining < m_stepValue)
            m_followValue = m_value;
        else
            m_followValue += std::max(remaining / static_cast<float>(m_valueInterpSpeed), m_stepValue);
        ShowFill();
    }
}
} // namespace PXGameplay
