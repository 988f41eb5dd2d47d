/*
 * Maps each upgrade name to an index into parallel lists of levels, data and hint flags, and
 * answers price, benefit and cap questions by combining the current level with the upgrade's data.
 * Levels and accumulated decay are kept in the save store under the upgrade's name. Registrations
 * come first, then Configure, which makes the first offline-earnings check and lets pause notices
 * through. From then on a pause stamps the time and a resume compares the clock with that stamp to
 * offer coins.
 */
#include "gameplay/economy/UpgradeManager.h"

#include "core/CoreEvents.h"
#include "core/Pellix.h"
#include "core/debugging/Debugger.h"
#include "core/save_data/BucketGameplaySubmodule.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/time/Clock.h"
#include "gameplay/economy/OfflineEarningsPopUp.h"
#include "gameplay/economy/UpgradeData.h"

#include <algorithm>
#include <stdexcept>

namespace PXGameplay
{
namespace
{
int64_t NowSeconds()
{
    return Engine::Application::GetClock().EpochMilliseconds() / 1000;
}
} // namespace

void UpgradeManager::Init()
{
    // The high-priority notice comes before the save store writes its buckets, so the away clock's
    // stamp reaches disk with this pause.
    PXCore::Events::CoreEvents::highPriorityOnApplicationPause.Add(
        {this, &UpgradeManager::HandleApplicationPause});
    // Remembered so that OnDestroy removes the handler only if Init added it.
    m_listeningForPause = true;
}

void UpgradeManager::OnDestroy()
{
    if (m_listeningForPause)
        PXCore::Events::CoreEvents::highPriorityOnApplicationPause.Remove(
            {this, &UpgradeManager::HandleApplicationPause});
    m_listeningForPause = false;
    MonoSingleton::OnDestroy();
}

void UpgradeManager::Register(const std::string& name, Engine::Ref<UpgradeData> upgradeData,
                              int32_t defaultLevel)
{
    // Both checks run before anything is stored, so a refused registration leaves the index and
    // the lists as they were.
    if (m_upgradeIndex.contains(name))
        throw Engine::InvalidOperationError("UpgradeManager: the upgrade \"" + name +
                                            "\" is registered already");
    if (!upgradeData)
        throw Engine::NullReferenceError("UpgradeManager: the upgrade \"" + name + "\" has no data");
    // The count before the increment is the new entry's position in the three lists. They must
    // grow together, as one index serves them all.
    m_upgradeIndex.emplace(name, m_nUpgrades);
    // A saved level wins; defaultLevel applies only when the store has none for this name.
    m_upgradeLevel.push_back(
        Pellix::GetInt(BucketGameplaySubmodule::UPGRADE_MANAGER_UPGRADE, defaultLevel, name));
    m_upgradeData.push_back(upgradeData);
    m_hintsActive.push_back(false);
    ++m_nUpgrades;
}

void UpgradeManager::RegisterOfflineEarnings(const std::string& name, Engine::Ref<UpgradeData> upgradeData,
                                             int32_t defaultLevel)
{
    m_offlineEarningsKey = name;
    m_hasOfflineEarnings = true;
    m_minTimeAway = MIN_TIME_AWAY;
    m_maxTimeAway = MAX_TIME_AWAY;
    Register(name, std::move(upgradeData), defaultLevel);
}

void UpgradeManager::Configure(bool useLocalisedStrings)
{
    m_useLocalisedStrings = useLocalisedStrings;
    // Pause notices are ignored until this is set.
    m_initialised = true;
    if (m_hasOfflineEarnings)
        CheckOfflineEarnings();
    Configured.Send();
}

size_t UpgradeManager::IndexOf(const std::string& upgradeName, const char* operation) const
{
    // A plain find rather than operator[], which would insert an unknown name with index 0 and so
    // alias the first upgrade. The operation text only names the caller in the error.
    auto found = m_upgradeIndex.find(upgradeName);
    if (found == m_upgradeIndex.end())
        throw std::out_of_range(std::string("UpgradeManager.") + operation + ": no upgrade \"" + upgradeName +
                                "\" is registered");
    return static_cast<size_t>(found->second);
}

const UpgradeData& UpgradeManager::DataOf(const std::string& upgradeName, const char* operation) const
{
    // A registered name does not guarantee live data: the list holds a Ref, so it is checked at
    // each lookup instead of only at registration.
    const UpgradeData* data = m_upgradeData[IndexOf(upgradeName, operation)].Get();
    if (data == nullptr)
        throw Engine::NullReferenceError(std::string("UpgradeManager.") + operation + ": the data of \"" +
                                         upgradeName + "\" is gone");
    return *data;
}

int32_t UpgradeManager::LevelOrCurrent(size_t index, int32_t level) const
{
    // With a current level of 4, -1 gives 4, while 0 is a real level and stays 0.
    return level < 0 ? m_upgradeLevel[index] : level;
}

int32_t UpgradeManager::GetLevel(const std::string& upgradeName) const
{
    return m_upgradeLevel[IndexOf(upgradeName, "GetLevel")];
}

const std::string& UpgradeManager::GetName(const std::string& upgradeName) const
{
    return DataOf(upgradeName, "GetName").GetName();
}

int32_t UpgradeManager::GetOrder(const std::string& upgradeName) const
{
    return DataOf(upgradeName, "GetOrder").GetOrder();
}

int64_t UpgradeManager::GetCost(const std::string& upgradeName, int32_t level) const
{
    const UpgradeData& data = DataOf(upgradeName, "GetCost");
    return data.GetCost(LevelOrCurrent(IndexOf(upgradeName, "GetCost"), level));
}

std::string UpgradeManager::GetCostFormatted(const std::string& upgradeName, int32_t level,
                                             const std::string& format) const
{
    const UpgradeData& data = DataOf(upgradeName, "GetCostFormatted");
    return data.GetCostFormatted(LevelOrCurrent(IndexOf(upgradeName, "GetCostFormatted"), level), format);
}

float UpgradeManager::GetValue(const std::string& upgradeName, int32_t level) const
{
    const UpgradeData& data = DataOf(upgradeName, "GetValue");
    const float value = data.GetValue(LevelOrCurrent(IndexOf(upgradeName, "GetValue"), level), true);
    if (!data.CanDecay())
        return value;
    const float decay = Pellix::GetFloat(BucketGameplaySubmodule::UPGRADE_DECAY, 0.0f, upgradeName);
    // With limits 2 and 8, a value of 10 gives 7 after a decay of 3 and 2 after a decay of 9. The
    // upper limit is raised to at least the lower one because std::clamp is undefined when they
    // are reversed.
    return std::clamp(value - decay, data.GetDecayMin(), std::max(data.GetDecayMin(), data.GetDecayMax()));
}

std::string UpgradeManager::GetValueFormatted(const std::string& upgradeName, int32_t level) const
{
    const UpgradeData& data = DataOf(upgradeName, "GetValueFormatted");
    return data.GetValueFormatted(LevelOrCurrent(IndexOf(upgradeName, "GetValueFormatted"), level));
}

bool UpgradeManager::IsAtLevelCap(const std::string& upgradeName) const
{
    const UpgradeData& data = DataOf(upgradeName, "IsAtLevelCap");
    return data.IsAtLevelCap(m_upgradeLevel[IndexOf(upgradeName, "IsAtLevelCap")]);
}

int32_t UpgradeManager::GetAttemptsWhilstAvailableBeforeUpgradeHint(const std::string& upgradeName) const
{
    return DataOf(upgradeName, "GetAttemptsWhilstAvailableBeforeUpgradeHint")
        .GetAttemptsWhilstAvailableBeforeUpgradeHint();
}

bool UpgradeManager::GetForceUpdateOnHint(const std::string& upgradeName) const
{
    return DataOf(upgradeName, "GetForceUpdateOnHint").GetForceUpgradeOnHint();
}

int32_t UpgradeManager::GetGamesPlayedThisBootForVideoReward(const std::string& upgradeName) const
{
    return DataOf(upgradeName, "GetGamesPlayedThisBootForVideoReward").GetGamesPlayedThisBootForVideoReward();
}

bool UpgradeManager::GetFreeUpgradeAfterUpgrading(const std::string& upgradeName) const
{
    return DataOf(upgradeName, "GetFreeUpgradeAfterUpgrading").GetFreeUpgradeAfterUpgrading();
}

int32_t UpgradeManager::GetFreeUpgradeAfterUpgradingChance(const std::string& upgradeName) const
{
    return DataOf(upgradeName, "GetFreeUpgradeAfterUpgradingChance").GetFreeUpgradeAfterUpgradingChance();
}

void UpgradeManager::SetUpgradeHintActive(const std::string& upgradeName, bool active)
{
    m_hintsActive[IndexOf(upgradeName, "SetUpgradeHintActive")] = active;
}

bool UpgradeManager::AreAllHintsActive() const
{
    return std::all_of(m_hintsActive.begin(), m_hintsActive.end(), [](bool active) { return active; });
}

void UpgradeManager::LastUpgradePurchasedForVideo(const std::string& type)
{
    // Clears the record only if it still names this upgrade, so a later purchase of another one is
    // kept.
    if (m_lastUpgrade == type)
        m_lastUpgrade.clear();
}

void UpgradeManager::Upgrade(const std::string& upgradeName, bool)
{
    const size_t index = IndexOf(upgradeName, "Upgrade");
    const int32_t level = m_upgradeLevel[index] + 1;
    // Stored and updated in memory before the announcement, so a listener that asks for the level
    // or price gets the new one. m_lastUpgrade changes only after the announcement, so during it
    // GetLastUpgradeType still gives the earlier value.
    Pellix::SetInt(BucketGameplaySubmodule::UPGRADE_MANAGER_UPGRADE, level, upgradeName);
    m_upgradeLevel[index] = level;
    UpgradeUpgraded.Send(upgradeName);
    m_lastUpgrade = upgradeName;
}

void UpgradeManager::TryDecay(const std::string& upgradeName)
{
    const UpgradeData& data = DataOf(upgradeName, "TryDecay");
    if (!data.CanDecay())
        return;
    const float value = data.GetValue(m_upgradeLevel[IndexOf(upgradeName, "TryDecay")], true);
    const float decay = Pellix::GetFloat(BucketGameplaySubmodule::UPGRADE_DECAY, 0.0f, upgradeName);
    // The test looks at the benefit before this step, so the last step may pass the minimum: with
    // value 10, minimum 2, stored decay 7 and step 3, 3 > 2 holds and 10 is stored. GetValue then
    // clamps to 2, and further calls add nothing.
    if (value - decay > data.GetDecayMin())
    {
        Pellix::SetFloat(BucketGameplaySubmodule::UPGRADE_DECAY, decay + data.GetDecayValue(), upgradeName);
        Pellix::Save();
    }
}

void UpgradeManager::ResetOfflineTime()
{
    Pellix::SetInt(BucketGameplaySubmodule::WHILE_AWAY_TIME_STAMP, static_cast<int32_t>(NowSeconds()));
}

void UpgradeManager::CheckOfflineEarnings()
{
    const int64_t now = NowSeconds();
    // With no stamp yet, the default is the current time, so the time away is 0 and a first run
    // pays nothing.
    const int64_t stamp =
        Pellix::GetInt(BucketGameplaySubmodule::WHILE_AWAY_TIME_STAMP, static_cast<int32_t>(now));
    // Both are whole seconds well inside 64 bits, so the difference cannot overflow; a stamp in the
    // future (a clock set back) gives a negative time away, which pays nothing.
    const int64_t away = now - stamp;
    // The limit itself does not pay: at the default minimum, 60 seconds away stops here and 61
    // goes on.
    if (static_cast<double>(away) <= m_minTimeAway)
        return;
    // Longer absences are paid up to the maximum: 10000 seconds away counts as 7200 by default.
    const int64_t paidTime =
        static_cast<double>(away) > m_maxTimeAway ? static_cast<int64_t>(m_maxTimeAway) : away;
    // An offer already on screen is left alone, so a quick pause and resume neither stacks a
    // second pop-up nor changes the first.
    if (OfflineEarningsPopUp::IsShowing())
        return;
    Engine::Ref<OfflineEarningsPopUp> popUp =
        PXCore::UI::PopUpBase::ShowPopup<OfflineEarningsPopUp>(OfflineEarningsPopUp::PREFAB_NAME);
    // The stamp is not touched on this path, so the time away is still there for a later check.
    if (!popUp)
    {
        Debugger::Warning(std::string("UpgradeManager: no pop-up at \"") + OfflineEarningsPopUp::PREFAB_NAME +
                              "\" (or no main canvas); the offline earnings are offered at the next check",
                          SharedSystems::ECONOMY);
        return;
    }
    // The time is passed in seconds, the rate as the benefit at the current level with cap and
    // decay applied.
    popUp->Configure(paidTime, GetValue(m_offlineEarningsKey));
}

void UpgradeManager::HandleApplicationPause(bool paused)
{
    // Before Configure has run, a pause would overwrite the stamp of the last session before the
    // first check reads it, and the coins earned since then would be lost.
    if (!m_hasOfflineEarnings || !m_initialised)
        return;
    // Leaving starts the away clock and returning reads it.
    if (paused)
        ResetOfflineTime();
    else
        CheckOfflineEarnings();
}
} // namespace PXGameplay
