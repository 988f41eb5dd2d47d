/*
 * Switches the designer's completion screen off in Awake and on when the completion event fires;
 * an unset screen is skipped both times.
 */
#include "capture/CPICanvas.h"

#include "capture/CPICompletedEvent.h"
#include "engine/core/GameObject.h"

void CPICanvas::Awake()
{
    if (Engine::GameObject* screen = m_levelCompleteScreen.Get())
    {
        screen->SetActive(false);
    }
    CPICompletedEvent::CPILevelComplete.Add({this, &CPICanvas::OnLevelComplete});
    m_listening = true;
}

void CPICanvas::OnDestroy()
{
    // Keeps the removal paired with the Add in Awake, so nothing is removed if Awake never ran.
    if (m_listening)
    {
        CPICompletedEvent::CPILevelComplete.Remove({this, &CPICanvas::OnLevelComplete});
        m_listening = false;
    }
}

void CPICanvas::OnLevelComplete()
{
    if (Engine::GameObject* screen = m_levelCompleteScreen.Get())
    {
        screen->SetActive(true);
    }
}
