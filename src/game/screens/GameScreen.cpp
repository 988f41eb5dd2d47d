/*
 * Ties the cutting screen to the play: the game-started event starts the timer, while the hint is
 * worked out afresh each frame from the saw's state. The manager and its saw are looked up every
 * time instead of being kept, so a replaced one is picked up.
 */
#include "game/screens/GameScreen.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/Chainsaw.h"
#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "gameplay/progress/TimerWidget.h"

void GameScreen::Awake()
{
    if (Engine::Transform* hint = Transform().Find(HOLD_TO_CUT_HINT))
        m_hint = &hint->GameObject();
    ShowHint();
    m_timer = GetComponentInChildren<PXGameplay::TimerWidget>();
    GameplayEvents::GameStarted.Add({this, &GameScreen::StartLevelTimer});
    m_listening = true;
}

void GameScreen::OnDestroy()
{
    if (m_listening)
        GameplayEvents::GameStarted.Remove({this, &GameScreen::StartLevelTimer});
    m_listening = false;
}

void GameScreen::StartLevelTimer()
{
    if (PXGameplay::TimerWidget* timer = m_timer.Get())
        timer->StartTimer();
}

// After the saw's Update, so the hint goes in the very frame the press starts the saw.
void GameScreen::LateUpdate()
{
    ShowHint();
}

void GameScreen::ShowHint()
{
    Engine::GameObject* hint = m_hint.Get();
    if (!hint)
        return;
    const Chainsaw* saw = nullptr;
    if (Engine::Ref<GameManager> manager = GameManager::Instance())
        saw = manager->Chainsaw().Get();
    // No manager or no saw hides the hint as well.
    const bool show = saw && saw->WaitsForPress();
    // Runs every frame, so the object is switched only when its state really changes.
    if (hint->ActiveSelf() != show)
        hint->SetActive(show);
}
