#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "gameplay/kit/TouchArea.h"

namespace PXCore::UI
{
class UIAnimator;
}

// The first-time hint of the capture scene: shown while the finger is up, gone for good once the
// content completes.
class CPIFTUE : public Engine::Behaviour
{
    ENGINE_TYPE(CPIFTUE, Engine::Behaviour)

public:
    static constexpr const char* ANIM_CPI_FTUE_IN = "CPI_FTUE_In";
    static constexpr const char* ANIM_CPI_FTUE_OUT = "CPI_FTUE_Out";

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnInput(PXGameplay::TouchArea::PressType press);
    void OnLevelComplete();
    void PlayState(const char* name);

    Engine::Ref<PXCore::UI::UIAnimator> m_uiAnimator;
    bool m_listening = false;
};
