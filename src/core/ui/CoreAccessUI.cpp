// The UI part of the core access object and of the static facade, kept with the UI service.
#include "core/CoreAccess.h"
#include "core/Pellix.h"
#include "core/Umbrella.h"
#include "core/ui/CoreUI.h"
#include "engine/core/Errors.h"
#include "engine/ui/Canvas.h"

namespace PXCore
{
Engine::Ref<Engine::Canvas> CoreAccess::GetCanvas() const
{
    return m_coreUI ? m_coreUI->GetCanvas() : Engine::Ref<Engine::Canvas>();
}

void CoreAccess::ShowPopUpInfo(std::function<void()> closedCallback,
                               std::optional<std::string> overrideBodyText)
{
    if (m_coreUI)
        m_coreUI->ShowInfoPopUp(std::move(closedCallback), overrideBodyText);
}
} // namespace PXCore

void Pellix::ShowPopUpInfo(std::function<void()> closedCallback, std::optional<std::string> overrideBodyText)
{
    PXCore::CoreAccess* core = PXCore::Umbrella::Core();
    if (core == nullptr)
        throw Engine::NullReferenceError(
            "Pellix.ShowPopUpInfo: the core services have not started; no pop-up is shown");
    core->ShowPopUpInfo(std::move(closedCallback), std::move(overrideBodyText));
}
