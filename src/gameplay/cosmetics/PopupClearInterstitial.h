#pragma once
#include "core/ui/PopUpBase.h"
#include "engine/core/Ref.h"

namespace PXGameplay
{
// A blank pop-up that covers the screen while an interstitial plays. At most one is open: a new one
// closes the one before it.
class PopupClearInterstitial : public PXCore::UI::PopUpBase
{
    ENGINE_TYPE(PXGameplay::PopupClearInterstitial, PXCore::UI::PopUpBase)

public:
    static constexpr const char* PREFAB_NAME = "Prefabs/PopUps/PopupClearInterstitial";

    void OnClosePressed();
    // Closes the open one, if any.
    static void ClosePopUp();
    static Engine::Ref<PopupClearInterstitial> Current() { return s_thisPopup; }

protected:
    void Awake() override;
    void OnTeardown() override;

private:
    static inline Engine::Ref<PopupClearInterstitial> s_thisPopup;
    ENGINE_METHODS(OnClosePressed)
};
} // namespace PXGameplay
