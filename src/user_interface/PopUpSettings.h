#pragma once
#include "core/ui/PopUpBase.h"
#include "engine/core/Ref.h"

#include <string>

namespace Engine
{
class GameObject;
}
namespace PXCore::UI
{
class UIAnimator;
}

namespace PXUserInterface
{
// The settings pop-up: a sound switch, a haptics switch where the device has haptics, and a close
// button. The feedback and privacy-policy buttons are kept in the template but never shown.
class PopUpSettings : public PXCore::UI::PopUpBase
{
    ENGINE_TYPE(PXUserInterface::PopUpSettings, PXCore::UI::PopUpBase)

public:
    static constexpr const char* PREFAB_NAME = "Prefabs/Popups/PopUpSettings";
    static constexpr const char* ANIM_SLIDEON = "SlideOn";
    static constexpr const char* ANIM_SLIDEOFF = "SlideOff";
    static constexpr const char* ANIM_ON = "On";
    static constexpr const char* ANIM_OFF = "Off";

    void OnSoundTogglePressed();
    void OnHapticTogglePressed();
    void OnClosePressed();
    void OnEmailPressed();
    void OnPrivacyPolicyPressed() {}

    // URL-escaped, with spaces as "%20" rather than "+".
    static std::string MyEscapeURL(const std::string& url);

protected:
    void Start() override;

private:
    Engine::Ref<PXCore::UI::UIAnimator> m_soundToggle;     // designer-set
    Engine::Ref<Engine::GameObject> m_hapticToggleGroup;   // designer-set
    Engine::Ref<PXCore::UI::UIAnimator> m_hapticToggle;    // designer-set
    Engine::Ref<Engine::GameObject> m_feedbackButton;      // designer-set
    Engine::Ref<Engine::GameObject> m_privacyPolicyButton; // designer-set
    ENGINE_FIELDS(m_soundToggle, m_hapticToggleGroup, m_hapticToggle, m_feedbackButton, m_privacyPolicyButton)
    ENGINE_METHODS(OnSoundTogglePressed, OnHapticTogglePressed, OnClosePressed, OnEmailPressed,
                   OnPrivacyPolicyPressed)
};
} // namespace PXUserInterface
