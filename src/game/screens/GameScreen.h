#pragma once
#include "engine/core/Ref.h"
#include "user_interface/Screen.h"

namespace Engine
{
class GameObject;
}
namespace PXGameplay
{
class TimerWidget;
}

// The screen shown during the cutting play. Its "hold to cut" hint shows only while the saw sits on
// a path and waits for a press; its timer counts the level's time from the start of the play.
class GameScreen : public PXUserInterface::Screen
{
    ENGINE_TYPE(GameScreen, PXUserInterface::Screen)

public:
    static constexpr const char* HOLD_TO_CUT_HINT = "HoldToCutHint"; // a child of the screen's template

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ShowHint();
    void StartLevelTimer();

    Engine::Ref<Engine::GameObject> m_hint;
    Engine::Ref<PXGameplay::TimerWidget> m_timer;
    bool m_listening = false;
};
