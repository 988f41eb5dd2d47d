#pragma once
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Engine
{
class Button;
class GameObject;
class Text;
} // namespace Engine
namespace PXCore::UI
{
class UIAnimator;
}

namespace PXGameplay
{
// The collect, double and triple buttons of an earnings screen paid through a reward video. This game
// has no earnings screen: only the buttons' wiring is here, for a game that adds one.
class VideoEarningsButtons : public PXCore::Utils::BaseBehaviour
{
    ENGINE_TYPE(PXGameplay::VideoEarningsButtons, PXCore::Utils::BaseBehaviour)

public:
    enum class ButtonTypePressed
    {
        COLLECT = 1,
        DOUBLE = 2,
        TRIPLE = 3,
    };

    // One button: its animator, its optional label, the control and the object that shows it.
    struct ButtonConfig
    {
        ENGINE_RECORD(ButtonConfig)

    public:
        void PlayAnimation(const std::string& anim) const;
        void SetActive(bool active) const;
        void SetButtonText(const std::string& text) const;
        void SetButtonInteractable(bool interactable) const;

        Engine::Ref<PXCore::UI::UIAnimator> m_anim; // designer-set
        Engine::Ref<Engine::Text> m_text;           // designer-set, optional
        Engine::Ref<Engine::Button> m_button;       // designer-set
        Engine::Ref<Engine::GameObject> m_visual;   // designer-set
        ENGINE_FIELDS(m_anim, m_text, m_button, m_visual)
    };

    const ButtonConfig& DoubleButton() const { return m_doubleButton; }
    const ButtonConfig& TripleButton() const { return m_tripleButton; }
    const ButtonConfig& CollectButton() const { return m_collectButton; }
    int64_t Amount() const { return m_amount; }

private:
    ButtonConfig m_doubleButton;  // designer-set
    ButtonConfig m_tripleButton;  // designer-set
    ButtonConfig m_collectButton; // designer-set
    int64_t m_amount = 0;         // designer-set
    ButtonTypePressed m_rewardPressed = ButtonTypePressed::COLLECT;
    ButtonTypePressed m_videoRewardTryingToShow = ButtonTypePressed::COLLECT;
    std::function<void()> m_videoSuccess;
    std::function<void()> m_onAdFailed;
    std::function<void()> m_onButtonClicked;
    std::optional<Engine::RoutineHandle> m_collectButtonDelay;
    ENGINE_FIELDS(m_doubleButton, m_tripleButton, m_collectButton, m_amount)
};
} // namespace PXGameplay
