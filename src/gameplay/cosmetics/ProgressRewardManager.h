#pragma once
#include "core/MonoSingleton.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace PXGameplay
{
// Earns cosmetic items gradually: each item's progress (0-100 %) is kept in the save store, and an item
// at 100 % is offered in the reward pop-up, claimed through a reward video or declined. The flow is off
// unless the designer switches it on; switched off it grants nothing and never opens the pop-up.
class ProgressRewardManager : public PXCore::Utils::MonoSingleton<ProgressRewardManager>
{
    ENGINE_TYPE(PXGameplay::ProgressRewardManager,
                PXCore::Utils::MonoSingleton<PXGameplay::ProgressRewardManager>)

public:
    static constexpr float TARGET_PERCENT = 100.0f;

    enum class Result
    {
        AdRewardShown = 0,
        RewardRejected = 1,
        RewardInProgress = 2,
        PopupNotShown = 3,
    };

    using BaiscDelegate = Engine::Delegate<void()>;
    using StringBoolDelegate = Engine::Delegate<void(const std::string&, bool)>;
    using StringDelegate = Engine::Delegate<void(const std::string&)>;
    using ResultCallback = std::function<void(Result)>;

    static inline Engine::Event<> ItemFillStartedEvent;
    static inline Engine::Event<const std::string&, bool> ItemFillEndedEvent;
    static inline Engine::Event<const std::string&> ItemAtTargetPercent;
    static void SendItemFillStartedEvent() { ItemFillStartedEvent.Send(); }
    static void SendItemFillEndedEvent(const std::string& clientID, bool unlocked)
    {
        ItemFillEndedEvent.Send(clientID, unlocked);
    }
    static void SendItemAtTargetPercent(const std::string& clientID) { ItemAtTargetPercent.Send(clientID); }

    void Init() override {}
    bool IsEnabled() const { return m_enabled; }

    // The stored progress of the item, in percent (0 when none is stored).
    float GetRewardProgressFromClientID(const std::string& clientID) const;
    // Raises Engine::ArgumentError for a progress that is not a finite number.
    void SetNewProgressForClientID(const std::string& clientID, float progress);
    // Percent gained by completing the level at this index (0 while the flow is off).
    int32_t GetRewardIncreaseForLevel(int32_t levelCompletionIndex) const;
    int32_t GetDefaultReward() const { return m_enabled ? m_defaultReward : 0; }
    bool HasProgressedEnoughToUnlock(const std::string& clientID) const;
    void UserSkippedReward(const std::string& clientID) { SetNewProgressForClientID(clientID, 0.0f); }

    // Opens the reward pop-up for the level just completed, when the flow is on, the catalogue still
    // has an item to earn and no reward pop-up is open; otherwise calls `callback` (if given) with
    // PopupNotShown at once. With the pop-up open the callback gets the flow's result when it closes.
    void TryDoUnlockFlow(int32_t levelForOverride, ResultCallback callback);

    // Switches the flow on for a game (and for tests), before the first flow.
    void Configure(bool enabled, int32_t defaultReward, std::vector<int32_t> levelRewards = {})
    {
        m_enabled = enabled;
        m_defaultReward = defaultReward;
        m_levelRewards = std::move(levelRewards);
    }

private:
    bool m_enabled = false;              // designer-set; off in this game
    int32_t m_defaultReward = 0;         // designer-set: percent a level gives when not listed below
    std::vector<int32_t> m_levelRewards; // designer-set: percent by level completion index
    ENGINE_FIELDS(m_enabled, m_defaultReward, m_levelRewards)
};
} // namespace PXGameplay
