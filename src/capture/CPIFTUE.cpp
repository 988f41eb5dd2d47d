/*
 * Plays the hint's in and out animations in answer to touch input. Awake finds the animator on the
 * same object and plays the in animation before it subscribes to any event. Completion switches
 * the whole object off.
 */
#include "capture/CPIFTUE.h"

#include "capture/CPICompletedEvent.h"
#include "core/ui/UIAnimator.h"
#include "engine/core/GameObject.h"

void CPIFTUE::Awake()
{
    m_uiAnimator = GameObject().GetComponent<PXCore::UI::UIAnimator>();
    PlayState(ANIM_CPI_FTUE_IN);
    CPICompletedEvent::CPILevelComplete.Add({this, &CPIFTUE::OnLevelComplete});
    PXGameplay::TouchArea::Input.Add({this, &CPIFTUE::OnInput});
    m_listening = true;
}

void CPIFTUE::OnDestroy()
{
    if (m_listening)
    {
        CPICompletedEvent::CPILevelComplete.Remove({this, &CPIFTUE::OnLevelComplete});
        PXGameplay::TouchArea::Input.Remove({this, &CPIFTUE::OnInput});
        m_listening = false;
    }
}

void CPIFTUE::PlayState(const char* name)
{
    // A hint switched off by completion ignores later presses (the animator refuses inactive elements).
    if (PXCore::UI::UIAnimator* animator = m_uiAnimator.Get())
    {
        animator->PlayAnimation(name);
    }
}

void CPIFTUE::OnInput(PXGameplay::TouchArea::PressType press)
{
    // The hint mirrors the finger: DOWN plays the out animation, any other press type the in
    // animation.
    PlayState(press == PXGameplay::TouchArea::PressType::DOWN ? ANIM_CPI_FTUE_OUT : ANIM_CPI_FTUE_IN);
}

void CPIFTUE::OnLevelComplete()
{
    // The subscriptions last until OnDestroy, so touch events still reach PlayState after this.
    GameObject().SetActive(false);
}
