/*
 * Drives the reward pop-up from its opening to its single result. Config hides both buttons and
 * starts the item's fill, which reports back through ProgressFlowComplete: an item still short of
 * its target leads to a timed close, a finished one to the claim and decline buttons. Each of
 * these paths ends in CloseAndTryCallback, where m_ended lets only the first result through.
 */
#include "gameplay/cosmetics/PopUpProgressReward.h"

#include "core/Pellix.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "gameplay/cosmetics/CosmeticManager.h"
#include "gameplay/cosmetics/ProgressRewardItem.h"

namespace PXGameplay
{
void PopUpProgressReward::Config(int32_t levelForOverride, ProgressRewardManager::ResultCallback callback)
{
    m_levelCompleteCallback = std::move(callback);
    s_isShowing = true;
    SetButtonsShown(false, false);
    // The item calls SetUnlockID from inside its own Config and may first decline an item left at
    // its target. The icon is therefore looked up afterwards, so that both show the same item.
    if (m_progressRewardItem)
        m_progressRewardItem->Config(levelForOverride, this);
    if (m_iconImage)
        if (Engine::Ref<CosmeticManager> catalogue = CosmeticManager::Instance())
            if (Engine::Ref<CosmeticData> next = catalogue->GetNextUnlock(false))
                m_iconImage->SetSprite(next->displayImage.Get());
}

void PopUpProgressReward::SetButtonsShown(bool rewardedVideo, bool noThanks)
{
    if (m_rewardedVideoButton)
        m_rewardedVideoButton->SetActive(rewardedVideo);
    if (m_noThanksButton)
        m_noThanksButton->SetActive(noThanks);
}

void PopUpProgressReward::ProgressFlowComplete(bool hasUnlocked)
{
    if (!hasUnlocked)
    {
        // The buttons stay hidden on this path, so the delayed close is what ends the flow.
        StartCoroutine(StillLockedRoutine());
        return;
    }
    if (m_rewardedVideoButton)
        m_rewardedVideoButton->SetActive(true);
    Pellix::IncreaseRewardAdOfferedCount();
    ProgressRewardManager::SendItemAtTargetPercent(m_unlockClientID);
    if (m_noThanksButton)
        m_noThanksButton->SetActive(true);
}

Engine::Routine PopUpProgressReward::StillLockedRoutine()
{
    co_await Engine::WaitForSeconds{CONTINUE_DELAY};
    CloseAndTryCallback(ProgressRewardManager::Result::RewardInProgress);
}

void PopUpProgressReward::OnRewardVideoClicked()
{
    if (m_ended)
        return;
    PlayClick(true);
    Pellix::ShowRewardAd(REWARD_VIDEO_LOCATION,
                         [self = Engine::Ref<PopUpProgressReward>(this)]
                         {
                             // The answer comes later, so the reference is tested again before it
                             // is used.
                             if (self)
                                 self->OnRewardVideoComplete();
                         });
}

void PopUpProgressReward::AwardCosmetic(bool rewardAd)
{
    if (m_ended)
        return;
    if (!m_unlockClientID.empty())
        if (Engine::Ref<CosmeticManager> catalogue = CosmeticManager::Instance())
            catalogue->UnlockItemWithClientID(m_unlockClientID, true);
    CloseAndTryCallback(ProgressRewardManager::Result::AdRewardShown);
}

void PopUpProgressReward::OnNoThanksPressed()
{
    if (m_ended)
        return;
    PlayClick(false);
    if (Engine::Ref<CosmeticManager> catalogue = CosmeticManager::Instance())
        catalogue->SkipItemWithClientID(m_unlockClientID);
    // Puts the stored progress back to 0, so the declined item no longer counts as having reached
    // its target.
    ProgressRewardManager::Instance()->UserSkippedReward(m_unlockClientID);
    CloseAndTryCallback(ProgressRewardManager::Result::RewardRejected);
}

void PopUpProgressReward::CloseAndTryCallback(ProgressRewardManager::Result result)
{
    if (m_ended)
        return;
    // Set before the callback runs, so a press or a late video answer during the callback or the
    // close returns early.
    m_ended = true;
    SetButtonsShown(false, false);
    // Taken out first: the callback may start the next flow.
    ProgressRewardManager::ResultCallback callback = std::move(m_levelCompleteCallback);
    m_levelCompleteCallback = {};
    if (callback)
        callback(result);
    Close();
}

void PopUpProgressReward::OnTeardown()
{
    // Cleared at teardown rather than on closing: until then TryDoUnlockFlow answers
    // PopupNotShown.
    s_isShowing = false;
    PopUpBase::OnTeardown();
}
} // namespace PXGameplay
