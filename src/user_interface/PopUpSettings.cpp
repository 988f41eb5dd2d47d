/*
 * Connects the settings toggles to the audio and haptics services reached through Umbrella. Start
 * puts each toggle into its current state without sliding; a press flips the service's switch,
 * reads it back and slides the toggle to the result. A missing service leaves the press without
 * effect.
 */
#include "user_interface/PopUpSettings.h"

#include "core/AudioAccess.h"
#include "core/CoreAccess.h"
#include "core/HapticsAccess.h"
#include "core/Umbrella.h"
#include "core/ui/UIAnimator.h"
#include "engine/core/GameObject.h"

#include <cstdio>

namespace PXUserInterface
{
namespace
{
bool SfxEnabled()
{
    PXCore::AudioAccess* audio = PXCore::Umbrella::Audio();
    // A facade without its manager counts as off, so the toggle still gets a definite state.
    return audio != nullptr && audio->GetAudioManager() != nullptr && audio->SFXEnabled();
}

PXCore::HapticsAccess* Haptics()
{
    PXCore::HapticsAccess* haptics = PXCore::Umbrella::Haptics();
    // Null covers both a missing facade and one without a manager, so callers need a single check.
    return haptics != nullptr && haptics->GetHapticsManager() ? haptics : nullptr;
}

void Show(const Engine::Ref<PXCore::UI::UIAnimator>& toggle, bool on, bool slide)
{
    if (PXCore::UI::UIAnimator* animator = toggle.Get())
    {
        const char* state = slide ? (on ? PopUpSettings::ANIM_SLIDEON : PopUpSettings::ANIM_SLIDEOFF)
                                  : (on ? PopUpSettings::ANIM_ON : PopUpSettings::ANIM_OFF);
        animator->PlayAnimation(state);
    }
}
} // namespace

void PopUpSettings::Start()
{
    Show(m_soundToggle, SfxEnabled(), false);
    PXCore::HapticsAccess* haptics = Haptics();
    const bool supported = haptics != nullptr && haptics->GetSupported();
    // The group is switched before the toggle's ActiveInHierarchy test below, as a toggle inside a
    // hidden group is inactive and then gets no animation.
    if (Engine::GameObject* group = m_hapticToggleGroup.Get())
        group->SetActive(supported);
    if (PXCore::UI::UIAnimator* toggle = m_hapticToggle.Get();
        toggle != nullptr && toggle->GameObject().ActiveInHierarchy() && haptics != nullptr)
        Show(m_hapticToggle, haptics->GetEnabled(), false);
    if (Engine::GameObject* feedback = m_feedbackButton.Get())
        feedback->SetActive(false);
    if (Engine::GameObject* privacy = m_privacyPolicyButton.Get())
        privacy->SetActive(false);
    PlayClick(true);
}

void PopUpSettings::OnSoundTogglePressed()
{
    PXCore::AudioAccess* audio = PXCore::Umbrella::Audio();
    if (audio == nullptr || audio->GetAudioManager() == nullptr)
        return;
    audio->SetSFXEnabled(!audio->SFXEnabled());
    // Read back rather than assumed, so the animation and click follow what the service now
    // reports.
    const bool enabled = audio->SFXEnabled();
    Show(m_soundToggle, enabled, true);
    PlayClick(enabled);
}

void PopUpSettings::OnHapticTogglePressed()
{
    PXCore::HapticsAccess* haptics = Haptics();
    if (haptics == nullptr)
        return;
    haptics->SetEnabled(!haptics->GetEnabled());
    const bool enabled = haptics->GetEnabled();
    Show(m_hapticToggle, enabled, true);
    PlayClick(enabled);
}

void PopUpSettings::OnClosePressed()
{
    Close();
    PlayClick(false);
}

void PopUpSettings::OnEmailPressed()
{
    PXCore::CoreAccess* core = PXCore::Umbrella::Core();
    // With no core facade the airplane-mode check is skipped and the press takes the normal path.
    if (core != nullptr && core->IsAirplaneMode())
    {
        core->ShowPopUpInfo();
        PlayClick(false);
        return;
    }
    PlayClick(true);
}

// Works byte by byte, so it suits a single URL component: "/" and ":" are escaped too, and an
// existing "%20" becomes "%2520". For example, "a b+c" gives "a%20b%2bc", and a two-byte UTF-8
// letter gives two escapes.
std::string PopUpSettings::MyEscapeURL(const std::string& url)
{
    // Form escaping (letters, digits and "-_.~" kept, space as "+") with "+" then written "%20".
    std::string escaped;
    // Unsigned matters: a negative char would be widened to a large value and print more than two
    // hex digits.
    for (const unsigned char c : url)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain)
            escaped += static_cast<char>(c);
        else if (c == ' ')
            escaped += "%20";
        else
        {
            // Room for exactly "%", two hex digits and the terminating null.
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02x", c);
            escaped += buffer;
        }
    }
    return escaped;
}
} // namespace PXUserInterface
