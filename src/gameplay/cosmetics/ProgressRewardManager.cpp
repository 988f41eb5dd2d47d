/*
 * Keeps each item's percentage in the save store, works out what a level adds and decides whether
 * the reward pop-up opens. TryDoUnlockFlow only makes that decision and passes the callback on;
 * the pop-up and its item then read and write the progress through the methods here.
 */
#include "gameplay/cosmetics/ProgressRewardManager.h"

#include "core/Pellix.h"
#include "core/debugging/Debugger.h"
#include "core/save_data/BucketGameplaySubmodule.h"
#include "engine/core/Checks.h"
#include "gameplay/cosmetics/CosmeticManager.h"
#include "gameplay/cosmetics/PopUpProgressReward.h"

#include <cmath>

namespace PXGameplay
{
float ProgressRewardManager::GetRewardProgressFromClientID(const std::string& clientID) const
{
    const float stored =
        Pellix::GetFloat(BucketGameplaySubmodule::PROGRESS_REWARD_CURRENT_PERCENT, 0.0f, clientID);
    // A damaged save must not make an item unwinnable (NaN never reaches 100) or won at once.
    return std::isfinite(stored) ? stored : 0.0f;
}

void ProgressRewardManager::SetNewProgressForClientID(const std::string& clientID, float progress)
{
    // Checked before the write, so a NaN or infinity raises an error instead of reaching the save.
    Engine::Checks::Finite(progress, "ProgressRewardManager.progress");
    Pellix::SetFloat(BucketGameplaySubmodule::PROGRESS_REWARD_CURRENT_PERCENT, progress, clientID);
}

int32_t ProgressRewardManager::GetRewardIncreaseForLevel(int32_t levelCompletionIndex) const
{
    if (!m_enabled)
        return 0;
    // With rewards {10, 20}, index 1 gives 20, while index 2 or -1 falls back to the default
    // reward.
    if (levelCompletionIndex >= 0 && levelCompletionIndex < static_cast<int32_t>(m_levelRewards.size()))
        return m_levelRewards[static_cast<size_t>(levelCompletionIndex)];
    return GetDefaultReward();
}

bool ProgressRewardManager::HasProgressedEnoughToUnlock(const std::string& clientID) const
{
    // Uses the filtered read, so a stored value that is not finite counts as 0 and does not
    // unlock.
    return GetRewardProgressFromClientID(clientID) >= TARGET_PERCENT;
}

void ProgressRewardManager::TryDoUnlockFlow(int32_t levelForOverride, ResultCallback callback)
{
    Engine::Ref<CosmeticManager> catalogue = CosmeticManager::Instance();
    const bool offered = m_enabled && catalogue && !catalogue->HasUnlockedAllItemsInCosmeticOrder() &&
                         !PopUpProgressReward::IsShowing();
    Engine::Ref<PopUpProgressReward> popUp;
    // Opened only once all conditions hold, so a null pop-up below means either that the flow was
    // not offered or that the prefab could not be shown. Only the second case logs a warning.
    if (offered)
        popUp = PXCore::UI::PopUpBase::ShowPopup<PopUpProgressReward>(PopUpProgressReward::PREFAB_NAME);
    if (offered && !popUp)
        Debugger::Warning(std::string("ProgressRewardManager: no pop-up at \"") +
                              PopUpProgressReward::PREFAB_NAME + "\"; the reward is not offered",
                          SharedSystems::CORE);
    if (!popUp)
    {
        if (callback)
            callback(Result::PopupNotShown);
        return;
    }
    // From here the pop-up owns the callback and calls it when the flow ends.
    popUp->Config(levelForOverride, std::move(callback));
}
} // namespace PXGameplay
