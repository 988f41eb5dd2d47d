/*
 * Keeps s_thisPopup pointing at the newest pop-up, which closes its predecessor in Awake and gives
 * up the reference on close or teardown.
 */
#include "gameplay/cosmetics/PopupClearInterstitial.h"

namespace PXGameplay
{
void PopupClearInterstitial::Awake()
{
    ClosePopUp();
    s_thisPopup = this;
}

void PopupClearInterstitial::OnClosePressed()
{
    // A newer pop-up may hold the reference by now, and it must stay.
    if (s_thisPopup.Get() == this)
        s_thisPopup.Reset();
    Close();
}

void PopupClearInterstitial::ClosePopUp()
{
    if (PopupClearInterstitial* open = s_thisPopup.Get())
        open->OnClosePressed();
}

void PopupClearInterstitial::OnTeardown()
{
    if (s_thisPopup.Get() == this)
        s_thisPopup.Reset();
    PopUpBase::OnTeardown();
}
} // namespace PXGameplay
