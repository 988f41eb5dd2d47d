/*
 * Runs the interstitial flow as request, short delay, covering pop-up and finish. Requests queue
 * their callbacks in m_closed and share one delay, tracked by m_pendingDelay. The finish step
 * stops a running delay, closes the pop-up if one was opened, then calls the queued callbacks.
 */
#include "gameplay/cosmetics/InterstitialManager.h"

#include "engine/core/RoutineScheduler.h"
#include "gameplay/cosmetics/PopupClearInterstitial.h"

namespace PXGameplay
{
void InterstitialManager::TryShowAd(const std::string& location, std::function<void()> callBack)
{
    // An empty std::function would throw when called at the end of the flow.
    if (callBack)
        m_closed.push_back(std::move(callBack));
    StartDelay();
}

void InterstitialManager::OnInterstitialShown()
{
    StartDelay();
}

void InterstitialManager::StartDelay()
{
    // Restarts the wait: requests at 0 s and 0.3 s give one pop-up at 0.8 s, not two.
    if (DelayPending())
        StopCoroutine(*m_pendingDelay);
    m_pendingDelay = StartCoroutine(DelayRoutine());
}

bool InterstitialManager::DelayPending() const
{
    return m_pendingDelay && Engine::Detail::RoutineScheduler::IsRunning(*m_pendingDelay);
}

Engine::Routine InterstitialManager::DelayRoutine()
{
    co_await Engine::WaitForSeconds{AD_POP_UP_WAIT_TIME};
    m_pendingDelay.reset();
    m_initPopup = PXCore::UI::PopUpBase::ShowPopup<PopupClearInterstitial>(
        PopupClearInterstitial::PREFAB_NAME,
        [self = Engine::Ref<InterstitialManager>(this)]
        {
            if (self)
                self->ShowInterstitialAdFinished();
        });
}

void InterstitialManager::ShowInterstitialAdFinished()
{
    if (DelayPending())
        StopCoroutine(*m_pendingDelay);
    m_pendingDelay.reset();
    if (m_initPopup)
    {
        // Dropped before the close, so a nested call of this method would skip this branch.
        m_initPopup.Reset();
        PopupClearInterstitial::ClosePopUp();
    }
    // Taken out first: a callback may start the next request.
    std::vector<std::function<void()>> closed = std::move(m_closed);
    m_closed.clear();
    for (const std::function<void()>& callback : closed)
        callback();
}
} // namespace PXGameplay
