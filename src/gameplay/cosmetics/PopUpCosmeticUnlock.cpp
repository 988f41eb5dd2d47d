/*
 * Fills the unlock pop-up from an item and awards that item when it closes. The timed close and
 * the close button both go through TryAwardPrize, which clears m_autoAwardUnlock so that only the
 * first of them unlocks. Config must run first, since the flag starts false and no item is set.
 */
#include "gameplay/cosmetics/PopUpCosmeticUnlock.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/cosmetics/CosmeticManager.h"

namespace PXGameplay
{
void PopUpCosmeticUnlock::Config(Engine::Ref<CosmeticData> unlockData, std::function<void()> closeCallback,
                                 bool autoClose, bool awardOnClose)
{
    m_unlockData = unlockData;
    m_closeCallback = std::move(closeCallback);
    m_autoAwardUnlock = awardOnClose;
    if (m_displayImage && m_unlockData)
        m_displayImage->SetSprite(m_unlockData->displayImage.Get());
    if (m_displayName && m_unlockData)
        m_displayName->SetText(m_unlockData->localKey);
    if (autoClose)
        StartCoroutine(AutoCloseRoutine());
}

Engine::Routine PopUpCosmeticUnlock::AutoCloseRoutine()
{
    co_await Engine::WaitForSeconds{CLOSED_DELAY};
    // Awarding comes before the callback, so the callback runs after the unlock request has been
    // made.
    TryAwardPrize();
    if (m_closeCallback)
        m_closeCallback();
    Close();
}

void PopUpCosmeticUnlock::OnCloseButtonPressed()
{
    TryAwardPrize();
    Close();
}

void PopUpCosmeticUnlock::TryAwardPrize()
{
    if (!m_autoAwardUnlock || !m_unlockData)
        return;
    // Awarded once: a close pressed during the outro must not unlock again or re-announce it.
    m_autoAwardUnlock = false;
    if (Engine::Ref<CosmeticManager> manager = CosmeticManager::Instance())
        manager->UnlockItemWithClientID(m_unlockData->clientID, true);
}
} // namespace PXGameplay
