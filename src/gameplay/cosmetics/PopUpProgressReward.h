#pragma once
#include "core/ui/PopUpBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "gameplay/cosmetics/ProgressRewardManager.h"

#include <cstdint>
#include <string>

namespace Engine
{
class GameObject;
class Image;
} // namespace Engine

namespace PXGameplay
{
class ProgressRewardItem;

// Shows the progress of the item being earned after a level. When the item reaches its target the
// pop-up offers it, to claim through a reward video or to decline; otherwise it closes by itself. The
// level's callback hears once how the flow ended.
class PopUpProgressReward : public PXCore::UI::PopUpBase
{
    ENGINE_TYPE(PXGameplay::PopUpProgressReward, PXCore::UI::PopUpBase)

public:
    static constexpr const char* PREFAB_NAME = "Prefabs/Popups/PopUpProgressReward";
    static constexpr float CONTINUE_DELAY = 2.0f;
    // The placement named to the advertising service for the claim's reward video.
    static constexpr const char* REWARD_VIDEO_LOCATION = "progress_reward";

    // A reward pop-up exists (from its Config until it is destroyed).
    static bool IsShowing() { return s_isShowing; }

    void Config(int32_t levelForOverride, ProgressRewardManager::ResultCallback callback);
    void SetUnlockID(const std::string& unlockClientID) { m_unlockClientID = unlockClientID; }
    // Where the item's fill ends: the offer when it reached the target, else a timed close.
    void ProgressFlowComplete(bool hasUnlocked);
    // Requests the reward video; its success path is OnRewardVideoComplete.
    void OnRewardVideoClicked();
    void OnRewardVideoComplete() { AwardCosmetic(true); }
    void AwardCosmetic(bool rewardAd);
    void OnNoThanksPressed();
    // Calls the level's callback with `result` (only the first time), then closes.
    void CloseAndTryCallback(ProgressRewardManager::Result result);

    void SendAnalyticEvent(const std::string& eventName) {}
    void SendHaldenEvent(const std::string& eventName) {}

    const std::string& UnlockClientID() const { return m_unlockClientID; }
    Engine::Ref<ProgressRewardItem> Item() const { return m_progressRewardItem; }

protected:
    void OnTeardown() override;

private:
    Engine::Routine StillLockedRoutine();
    void SetButtonsShown(bool rewardedVideo, bool noThanks);

    static inline bool s_isShowing = false;

    Engine::Ref<ProgressRewardItem> m_progressRewardItem;  // designer-set
    Engine::Ref<Engine::GameObject> m_rewardedVideoButton; // designer-set
    Engine::Ref<Engine::GameObject> m_noThanksButton;      // designer-set
    Engine::Ref<Engine::Image> m_iconImage;                // designer-set, optional
    std::string m_unlockClientID;
    ProgressRewardManager::ResultCallback m_levelCompleteCallback;
    bool m_ended = false; // the flow's result was given: later presses during the outro do nothing
    ENGINE_FIELDS(m_progressRewardItem, m_rewardedVideoButton, m_noThanksButton, m_iconImage)
    ENGINE_METHODS(OnRewardVideoClicked, OnNoThanksPressed)
};
} // namespace PXGameplay
