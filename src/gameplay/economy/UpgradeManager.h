#pragma once
#include "core/MonoSingleton.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace PXGameplay
{
class UpgradeData;

// The registered upgrades: their levels (kept per upgrade name in the save store), prices and benefits
// at any level, display texts and purchase hints; and the offline earnings paid at the rate of one
// designated upgrade. A negative `level` argument means the current level. Naming an upgrade that was
// never registered throws std::out_of_range.
class UpgradeManager : public PXCore::Utils::MonoSingleton<UpgradeManager>
{
    ENGINE_TYPE(PXGameplay::UpgradeManager, PXCore::Utils::MonoSingleton<UpgradeManager>)

public:
    static constexpr float MIN_TIME_AWAY = 60.0f;
    static constexpr float MAX_TIME_AWAY = 7200.0f;
    static constexpr int32_t MAX_CHANCE_FREE_UPGRADE = 100;

    using StringDelegate = Engine::Delegate<void(const std::string&)>;
    using BasicDelegate = Engine::Delegate<void()>;
    // The upgrade's name, after every level increase.
    static inline Engine::Event<const std::string&> UpgradeUpgraded;
    // At the end of Configure.
    static inline Engine::Event<> Configured;

    void Init() override;

    // The data stays the caller's and must outlive the manager (a loaded asset does). A name registered
    // twice throws Engine::InvalidOperationError.
    void Register(const std::string& name, Engine::Ref<UpgradeData> upgradeData, int32_t defaultLevel);
    // Registers the upgrade whose benefit is the coins earned per minute while away.
    void RegisterOfflineEarnings(const std::string& name, Engine::Ref<UpgradeData> upgradeData,
                                 int32_t defaultLevel);
    // After the registrations: runs the offline-earnings check, then announces Configured.
    void Configure(bool useLocalisedStrings);

    int32_t GetLevel(const std::string& upgradeName) const;
    const std::string& GetName(const std::string& upgradeName) const;
    int32_t GetOrder(const std::string& upgradeName) const;
    int64_t GetCost(const std::string& upgradeName, int32_t level = -1) const;
    std::string GetCostFormatted(const std::string& upgradeName, int32_t level = -1,
                                 const std::string& format = "#,##0") const;
    // The benefit with the cap and the accumulated decay applied.
    float GetValue(const std::string& upgradeName, int32_t level = -1) const;
    // The uncapped, undecayed benefit in the data's benefit format.
    std::string GetValueFormatted(const std::string& upgradeName, int32_t level = -1) const;
    bool IsAtLevelCap(const std::string& upgradeName) const;
    int32_t GetAttemptsWhilstAvailableBeforeUpgradeHint(const std::string& upgradeName) const;
    bool GetForceUpdateOnHint(const std::string& upgradeName) const;
    int32_t GetGamesPlayedThisBootForVideoReward(const std::string& upgradeName) const;
    bool GetFreeUpgradeAfterUpgrading(const std::string& upgradeName) const;
    int32_t GetFreeUpgradeAfterUpgradingChance(const std::string& upgradeName) const;
    void SetUpgradeHintActive(const std::string& upgradeName, bool active);
    // True when every registered upgrade shows its hint (and when none is registered).
    bool AreAllHintsActive() const;
    bool Localised() const { return m_useLocalisedStrings; }
    const std::string& GetLastUpgradeType() const { return m_lastUpgrade; }
    void LastUpgradePurchasedForVideo(const std::string& type);

    // One level more, stored; neither checks the cap nor takes money (the caller does both).
    void Upgrade(const std::string& upgradeName, bool videoReward);
    // One decay step, when the upgrade decays and its benefit is still above the minimum.
    void TryDecay(const std::string& upgradeName);

    void EnableOfflineEarnings(bool enabled) { m_hasOfflineEarnings = enabled; }
    // Restarts the away clock at the current time.
    void ResetOfflineTime();
    // Offers the coins earned while away, when the player was away long enough.
    void CheckOfflineEarnings();

protected:
    void OnDestroy() override;

private:
    size_t IndexOf(const std::string& upgradeName, const char* operation) const;
    const UpgradeData& DataOf(const std::string& upgradeName, const char* operation) const;
    int32_t LevelOrCurrent(size_t index, int32_t level) const;
    void HandleApplicationPause(bool paused);

    std::map<std::string, int32_t> m_upgradeIndex;
    std::vector<int32_t> m_upgradeLevel;
    std::vector<Engine::Ref<UpgradeData>> m_upgradeData;
    std::vector<bool> m_hintsActive;
    int32_t m_nUpgrades = 0;
    bool m_useLocalisedStrings = false;
    bool m_initialised = false;
    std::string m_offlineEarningsKey;
    bool m_hasOfflineEarnings = false;
    float m_minTimeAway = MIN_TIME_AWAY;
    float m_maxTimeAway = MAX_TIME_AWAY;
    std::string m_lastUpgrade;
    bool m_listeningForPause = false;
};
} // namespace PXGameplay
