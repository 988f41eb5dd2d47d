/*
 * Reaches the canvas and the info pop-up template through the delegate, so both calls do nothing
 * useful until Initialise has supplied one.
 */
#include "core/ui/CoreUI.h"

#include "core/ui/PopUpBase.h"
#include "core/ui/PopUpInfo.h"
#include "engine/ui/Canvas.h"

namespace PXCore::UI
{
Engine::Ref<Engine::Canvas> CoreUI::GetCanvas() const
{
    return m_delegate ? m_delegate->GetCanvas() : Engine::Ref<Engine::Canvas>();
}

void CoreUI::ShowInfoPopUp(std::function<void()> closedCallback,
                           const std::optional<std::string>& overrideBodyText)
{
    if (m_delegate == nullptr)
        return;
    Engine::Ref<PopUpInfo> popUp =
        PopUpBase::ShowPopup<PopUpInfo>(m_delegate->GetInfoPopUp(), std::move(closedCallback));
    // The reference is empty when creation failed, so the text override is applied only to a live
    // pop-up.
    if (PopUpInfo* info = popUp.Get())
        info->Init(overrideBodyText);
}
} // namespace PXCore::UI
