/*
 * Turns a level into a price or a benefit. Both lookups reject a negative level, then use the
 * hand-entered table if it has entries, otherwise the exponential, quadratic or linear curve,
 * tested in that order. Prices end as saturated 64-bit integers, while benefits stay floats.
 */
#include "gameplay/economy/UpgradeData.h"

#include "engine/core/Format.h"
#include "gameplay/economy/Saturating.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace PXGameplay
{
namespace
{
void CheckLevel(const std::string& name, int32_t level, const char* operation)
{
    if (level < 0)
        throw std::out_of_range("UpgradeData \"" + name + "\"." + operation + ": level " +
                                std::to_string(level) + " is negative");
}

float ManualEntryAt(const std::vector<float>& entries, int32_t level)
{
    // Levels past the table repeat its last entry: with three entries, level 5 reads index 2. The
    // table must not be empty, since size() - 1 would wrap around.
    return entries[std::min(static_cast<size_t>(level), entries.size() - 1)];
}
} // namespace

int64_t UpgradeData::GetCost(int32_t level) const
{
    CheckLevel(m_name, level, "GetCost");
    if (!m_cost.manualEntry.empty())
        return Saturating::Truncate(ManualEntryAt(m_cost.manualEntry, level));
    // The curves run in single precision, as the designers' tables were computed.
    if (m_cost.exponential)
    {
        // An initial price of 100 with factor 2 costs 8 * 100 = 800 at level 3.
        const float factor = std::pow(m_cost.increaseValue, static_cast<float>(level));
        return Saturating::Truncate(factor * static_cast<float>(m_cost.initialValue));
    }
    if (m_cost.quadratic)
    {
        // An initial price of 100 with step 5 costs 9 * 5 + 100 = 145 at level 3.
        const float square = static_cast<float>(Saturating::Truncate(static_cast<float>(level) * level));
        return Saturating::Truncate(square * m_cost.increaseValue + static_cast<float>(m_cost.initialValue));
    }
    // The step is rounded before it is multiplied: 2.5 becomes 2, so level 10 adds 20, not 25.
    const int64_t step = Saturating::RoundHalfToEven(m_cost.increaseValue);
    return Saturating::Add(m_cost.initialValue, Saturating::Multiply(step, level));
}

float UpgradeData::GetValue(int32_t level, bool capped) const
{
    CheckLevel(m_name, level, "GetValue");
    // With maxLevel 10, level 12 is read as 10; a negative maxLevel is read as 0.
    if (capped && m_levelCap.isCapped && m_levelCap.cappedInternal && m_levelCap.maxLevel < level)
        level = std::max(m_levelCap.maxLevel, 0);
    if (!m_value.manualEntry.empty())
        return ManualEntryAt(m_value.manualEntry, level);
    if (m_value.exponential)
        return m_value.initialValue * std::pow(m_value.increaseValue, static_cast<float>(level));
    // Widened to 64 bits before squaring, as a large level squared would overflow 32 bits.
    const int64_t steps = m_value.quadratic ? int64_t{level} * level : level;
    return m_value.initialValue + m_value.increaseValue * static_cast<float>(steps);
}

bool UpgradeData::IsAtLevelCap(int32_t level) const
{
    CheckLevel(m_name, level, "IsAtLevelCap");
    // An internal cap never reports as reached, which keeps the upgrade on sale.
    return m_levelCap.isCapped && level >= m_levelCap.maxLevel && !m_levelCap.cappedInternal;
}

std::string UpgradeData::GetCostFormatted(int32_t level, const std::string& formatOption) const
{
    const Engine::Culture& culture = Engine::Culture::Current();
    const std::string cost = Engine::Format::Number(
        GetCost(level), formatOption.empty() ? DEFAULT_COST_VALUE_FORMAT : formatOption, culture);
    return Engine::Format::String(culture, m_costFormat, cost);
}

std::string UpgradeData::GetValueFormatted(int32_t level) const
{
    return Engine::Format::String(Engine::Culture::Current(), m_benefitFormat, GetValue(level, false));
}
} // namespace PXGameplay
