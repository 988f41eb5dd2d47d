/*
 * Forwards animation, visibility, label and interactivity changes to the parts of one button,
 * skipping a part whose reference is null.
 */
#include "gameplay/cosmetics/VideoEarningsButtons.h"

#include "core/ui/UIAnimator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace PXGameplay
{
// This and the setters below can be const, since they change the referenced objects and not the
// config, and so work through the const accessors of VideoEarningsButtons.
void VideoEarningsButtons::ButtonConfig::PlayAnimation(const std::string& anim) const
{
    if (PXCore::UI::UIAnimator* animator = m_anim.Get())
        animator->PlayAnimation(anim);
}

void VideoEarningsButtons::ButtonConfig::SetActive(bool active) const
{
    if (Engine::GameObject* visual = m_visual.Get())
        visual->SetActive(active);
}

void VideoEarningsButtons::ButtonConfig::SetButtonText(const std::string& text) const
{
    if (Engine::Text* label = m_text.Get())
        label->SetText(text);
}

void VideoEarningsButtons::ButtonConfig::SetButtonInteractable(bool interactable) const
{
    if (Engine::Button* button = m_button.Get())
        button->SetInteractable(interactable);
}
} // namespace PXGameplay
