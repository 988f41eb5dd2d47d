/*
 * Animates an item's progress from the stored percentage to the one earned by the level. Config
 * picks the item, gives its id to the pop-up, stores the new percentage and starts FillRoutine,
 * which redraws the displays frame by frame. FillEnded then hands control back to the pop-up,
 * which offers the item or closes.
 */
#include "gameplay/cosmetics/ProgressRewardItem.h"

#include "core/Pellix.h"
#include "core/Umbrella.h"
#include "core/ui/UIAnimator.h"
#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/cosmetics/CosmeticManager.h"
#include "gameplay/cosmetics/PopUpProgressReward.h"
#include "gameplay/cosmetics/ProgressRewardManager.h"

#include <algorithm>
#include <cmath>

namespace PXGameplay
{
void ProgressRewardItem::GetUnlockData()
{
    Engine::Ref<CosmeticManager> catalogue = CosmeticManager::Instance();
    // With no catalogue or no item left, the data is null and the progress 0; Config turns that
    // into an exception.
    m_cosmeticData = catalogue ? catalogue->GetNextUnlock(false) : Engine::Ref<PXGameplay::CosmeticData>{};
    m_currentProgress =
        m_cosmeticData
            ? ProgressRewardManager::Instance()->GetRewardProgressFromClientID(m_cosmeticData->clientID)
            : 0.0f;
}

void ProgressRewardItem::Config(int32_t levelForOverride,
                                Engine::Ref<PopUpProgressReward> progressRewardPopup)
{
    m_levelForOverride = levelForOverride;
    m_progressRewardPopup = progressRewardPopup;
    GetUnlockData();
    Engine::Ref<ProgressRewardManager> rewards = ProgressRewardManager::Instance();
    if (m_cosmeticData && m_currentProgress >= ProgressRewardManager::TARGET_PERCENT)
    {
        // Offered before and left unclaimed (the app closed on the offer): it counts as declined.
        CosmeticManager::Instance()->SkipItemWithClientID(m_cosmeticData->clientID);
        rewards->UserSkippedReward(m_cosmeticData->clientID);
        // Reads again because the declined item must not be filled. This second lookup may find
        // nothing, so the null check comes after it.
        GetUnlockData();
    }
    if (!m_cosmeticData)
        throw Engine::InvalidOperationError(
            "ProgressRewardItem.Config: the catalogue has no item left to earn");
    if (m_progressRewardPopup)
        m_progressRewardPopup->SetUnlockID(m_cosmeticData->clientID);
    if (m_displayImage)
        m_displayImage->SetSprite(m_cosmeticData->displayImage.Get());
    UpdateDisplay(m_currentProgress);

    // Capped at the target: 60 stored plus 25 gives 85, while 90 plus 25 gives 100 and the surplus
    // 15 is not carried over to the next item.
    const float target = std::min(
        ProgressRewardManager::TARGET_PERCENT,
        m_currentProgress + static_cast<float>(rewards->GetRewardIncreaseForLevel(levelForOverride)));
    // Stored before the fill is shown, so leaving during the animation keeps what the level gave.
    rewards->SetNewProgressForClientID(m_cosmeticData->clientID, target);
    StartCoroutine(FillRoutine(m_currentProgress, target));
}

void ProgressRewardItem::UpdateDisplay(float newPercentage)
{
    if (m_progressDisplayText)
        m_progressDisplayText->SetText(
            Engine::Format::String(m_percentageFormat, std::nearbyint(newPercentage)));
    // The bar grows while the cover shrinks: at 85 percent the bar is filled to 0.85 and the cover
    // to 0.15.
    const float fraction = newPercentage / ProgressRewardManager::TARGET_PERCENT;
    if (m_fillImageBar)
        m_fillImageBar->SetFillAmount(fraction);
    if (m_fillImageDisplay)
        m_fillImageDisplay->SetFillAmount(1.0f - fraction);
}

Engine::Routine ProgressRewardItem::FillRoutine(float from, float to)
{
    m_filling = true;
    ProgressRewardManager::SendItemFillStartedEvent();
    co_await Engine::WaitForSeconds{LERP_WAIT};
    float elapsed = 0.0f;
    float sinceHaptic = 0.0f;
    while (elapsed < m_fillDuration)
    {
        elapsed += Engine::Time::DeltaTime();
        sinceHaptic += Engine::Time::DeltaTime();
        // The min keeps a long last frame from overshooting. Going from 60 to 85 in 1 second, 0.4
        // seconds shows 70 and 1.2 seconds shows 85.
        m_currentProgress = from + (to - from) * std::min(1.0f, elapsed / m_fillDuration);
        UpdateDisplay(m_currentProgress);
        if (sinceHaptic >= HAPTICS_EVERY_X_SECONDS && to > from)
        {
            // Subtracting instead of zeroing keeps the remainder, so pulses hold their average
            // pace: 0.12 seconds leaves 0.02 towards the next one. A level that adds nothing gives
            // no pulses.
            sinceHaptic -= HAPTICS_EVERY_X_SECONDS;
            if (PXCore::Umbrella::Haptics())
                Pellix::TriggerHaptics(PXCore::IHapticsService::HapticType::LIGHT);
        }
        co_await Engine::NextFrame{};
    }
    // Lands on the exact end value, also when the fill duration is 0 and the loop never runs.
    m_currentProgress = to;
    UpdateDisplay(to);
    m_filling = false;
    FillEnded(to >= ProgressRewardManager::TARGET_PERCENT);
}

void ProgressRewardItem::FillEnded(bool unlocked)
{
    if (m_uiAnimator)
        m_uiAnimator->PlayAnimation(unlocked ? UNLOCKED_ANIM : STILL_LOCKED_ANIM);
    // Sent before the pop-up is told, so listeners hear that the fill ended before they hear
    // ItemAtTargetPercent.
    ProgressRewardManager::SendItemFillEndedEvent(m_cosmeticData->clientID, unlocked);
    if (m_progressRewardPopup)
        m_progressRewardPopup->ProgressFlowComplete(unlocked);
}
} // namespace PXGameplay
