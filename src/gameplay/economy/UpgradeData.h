#pragma once
#include "engine/assets/DataAsset.h"
#include "engine/core/Type.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace PXGameplay
{
// How an upgrade's price grows with its level, and when its button hints or offers a video.
struct UpgradeCost
{
    ENGINE_RECORD(PXGameplay::UpgradeCost)

public:
    bool exponential = false;
    bool quadratic = false; // used when not exponential
    int64_t initialValue = 0;
    float increaseValue = 0.0f; // factor (exponential) or step (linear, quadratic)
    int32_t gamesPlayedThisBootBeforeAdsOffered = 0;
    int32_t attemptsWhilstAvailableBeforeUpgradeHint = 0; // -1: never hint
    int32_t freeUpgradeAfterUpgradingChance = 0;          // percent
    bool forceUpgradeOnHint = false;
    std::vector<float> manualEntry = {}; // a price per level; overrides the curve when not empty

    ENGINE_FIELDS(exponential, quadratic, initialValue, increaseValue, gamesPlayedThisBootBeforeAdsOffered,
                  attemptsWhilstAvailableBeforeUpgradeHint, freeUpgradeAfterUpgradingChance,
                  forceUpgradeOnHint, manualEntry)
};

// How an upgrade's benefit grows with its level.
struct UpgradeValue
{
    ENGINE_RECORD(PXGameplay::UpgradeValue)

public:
    bool exponential = false;
    bool quadratic = false;
    float initialValue = 0.0f;
    float increaseValue = 0.0f;
    std::vector<float> manualEntry = {};

    ENGINE_FIELDS(exponential, quadratic, initialValue, increaseValue, manualEntry)
};

// `isCapped` alone stops the upgrade at `maxLevel`; with `cappedInternal` it may be bought on, but its
// benefit stays at the `maxLevel` value.
struct UpgradeLevelCap
{
    ENGINE_RECORD(PXGameplay::UpgradeLevelCap)

public:
    bool isCapped = false;
    bool cappedInternal = false;
    int32_t maxLevel = 0;

    ENGINE_FIELDS(isCapped, cappedInternal, maxLevel)
};

// A benefit that wears down: each decay step adds `decay` to the accumulated decay, and the benefit
// less that decay is kept within [minValue, maxValue].
struct UpgradeDecayData
{
    ENGINE_RECORD(PXGameplay::UpgradeDecayData)

public:
    float minValue = 0.0f;
    float maxValue = 0.0f;
    bool enabled = false;
    float decay = 0.0f;

    ENGINE_FIELDS(minValue, maxValue, enabled, decay)
};

// One upgrade's designer data: its price and benefit curves, cap, decay and display formats. The level
// forms below throw std::out_of_range for a negative level.
class UpgradeData : public Engine::DataAsset
{
    ENGINE_TYPE(PXGameplay::UpgradeData, Engine::DataAsset)

public:
    static constexpr const char* DEFAULT_COST_VALUE_FORMAT = "#,##0";

    // A 64-bit price with the fraction dropped, saturated at the ends of the 64-bit range.
    int64_t GetCost(int32_t level) const;
    // `capped`: an internal cap holds the benefit at the cap's level.
    float GetValue(int32_t level, bool capped) const;
    bool IsAtLevelCap(int32_t level) const;
    // The cost format with the price in the numeric format `formatOption` ("#,##0" when empty), in the
    // current culture.
    std::string GetCostFormatted(int32_t level, const std::string& formatOption) const;
    // The benefit format with the uncapped, undecayed benefit, in the current culture.
    std::string GetValueFormatted(int32_t level) const;

    void SetUpgradeCostObject(const UpgradeCost& cost) { m_cost = cost; }
    void SetUpgradeValueObject(const UpgradeValue& value) { m_value = value; }
    void SetUpgradeLevelCapObject(const UpgradeLevelCap& cap) { m_levelCap = cap; }
    void SetDecaySettings(const std::optional<UpgradeDecayData>& decay) { m_decayData = decay; }
    void SetCostFormatString(const std::string& format) { m_costFormat = format; }
    void SetBenefitFormatString(const std::string& format) { m_benefitFormat = format; }
    void SetName(const std::string& upgradeName) { m_name = upgradeName; }
    void SetFreeUpgradeAfterUpgrading(bool freeUpgradeAfterUpgrading)
    {
        m_freeUpgradeAfterUpgrading = freeUpgradeAfterUpgrading;
    }
    void SetOrder(int32_t order) { m_order = order; }

    const std::string& GetName() const { return m_name; }
    int32_t GetOrder() const { return m_order; }
    bool GetFreeUpgradeAfterUpgrading() const { return m_freeUpgradeAfterUpgrading; }
    int32_t GetGamesPlayedThisBootForVideoReward() const
    {
        return m_cost.gamesPlayedThisBootBeforeAdsOffered;
    }
    int32_t GetAttemptsWhilstAvailableBeforeUpgradeHint() const
    {
        return m_cost.attemptsWhilstAvailableBeforeUpgradeHint;
    }
    int32_t GetFreeUpgradeAfterUpgradingChance() const { return m_cost.freeUpgradeAfterUpgradingChance; }
    bool GetForceUpgradeOnHint() const { return m_cost.forceUpgradeOnHint; }
    bool CanDecay() const { return m_decayData && m_decayData->enabled; }
    // The decay fields read 0 when there are no decay settings.
    float GetDecayMin() const { return m_decayData ? m_decayData->minValue : 0.0f; }
    float GetDecayMax() const { return m_decayData ? m_decayData->maxValue : 0.0f; }
    float GetDecayValue() const { return m_decayData ? m_decayData->decay : 0.0f; }
    const UpgradeLevelCap& GetLevelCap() const { return m_levelCap; }

private:
    std::string m_costFormat = "${0}";           // designer-set
    std::string m_benefitFormat = "{0}s";        // designer-set
    std::string m_name = "override me";          // designer-set
    UpgradeCost m_cost;                          // designer-set
    UpgradeValue m_value;                        // designer-set
    UpgradeLevelCap m_levelCap;                  // designer-set
    std::optional<UpgradeDecayData> m_decayData; // designer-set
    bool m_freeUpgradeAfterUpgrading = false;    // designer-set
    int32_t m_order = -1;                        // designer-set; negative: the button stays in place
    ENGINE_FIELDS(m_costFormat, m_benefitFormat, m_name, m_cost, m_value, m_levelCap, m_decayData,
                  m_freeUpgradeAfterUpgrading, m_order)
};
} // namespace PXGameplay
