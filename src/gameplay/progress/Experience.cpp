/*
 * Holds one level index and its XP, and moves them through a table of thresholds. Init sets the
 * level, the XP and the two thresholds around it; GiveXP then advances them together. In
 * accumulative mode XP is a running total, otherwise it restarts from the remainder at each level.
 */
#include "gameplay/progress/Experience.h"

#include "core/debugging/Debugger.h"
#include "engine/core/GameObject.h"
#include "gameplay/progress/ExpData.h"

#include <algorithm>
#include <string>

namespace PXGameplay
{
void Experience::Awake()
{
    // An Init that already ran, for example with stored values, must not be reset to zero here.
    if (!m_initialized)
        Init(0, 0);
}

int32_t Experience::Threshold(int32_t level) const
{
    const ExpData* data = m_xpData.Get();
    if (!data || level < 0 || level >= static_cast<int32_t>(data->levelData.size()))
        return 0;
    return data->levelData[static_cast<size_t>(level)].nextLevelXP;
}

void Experience::Init(int32_t level, int32_t currentXP)
{
    const ExpData* data = m_xpData.Get();
    m_maxLevel = data ? static_cast<int32_t>(data->levelData.size()) : 0;
    // With an empty or missing table this is 0: level 0 passes without a warning and already
    // counts as the top level, so GiveXP refuses XP.
    const int32_t top = std::max(m_maxLevel - 1, 0);
    if (level < 0 || level > top)
    {
        Debugger::Warning("Experience on \"" + GameObject().Name() + "\": level " + std::to_string(level) +
                              " is outside its table of " + std::to_string(m_maxLevel) +
                              " levels; it starts at level " + std::to_string(std::clamp(level, 0, top)),
                          SharedSystems::ECONOMY);
        level = std::clamp(level, 0, top);
    }
    m_level = level;
    m_currentXP = currentXP;
    m_currentXPTarget = Threshold(level);
    m_lastXPTarget = level > 0 ? Threshold(level - 1) : 0;
    m_initialized = true;
}

bool Experience::GiveXP(int32_t xp)
{
    // The top level takes no more XP: past its threshold there is no next entry to move to.
    if (AtTopLevel())
        return false;
    m_currentXP += xp;
    if (m_currentXP < m_currentXPTarget)
        return false;
    // With thresholds 100, 250, 450 and 90 XP, a gift of 30 gives 120 and reaches level 1.
    // Accumulative XP stays 120 and the bar shows (120 - 100) / 150; otherwise 20 is left and it
    // shows 20 / 250.
    if (!m_accumulativeXP)
        m_currentXP -= m_currentXPTarget;
    ++m_level;
    m_lastXPTarget = m_currentXPTarget;
    m_currentXPTarget = Threshold(m_level);
    return true;
}

int32_t Experience::GetReward(int32_t) const
{
    const ExpData* data = m_xpData.Get();
    if (!data || m_level < 0 || m_level >= static_cast<int32_t>(data->levelData.size()))
        return 0;
    return data->levelData[static_cast<size_t>(m_level)].reward;
}

float Experience::CurrentXPNormalized() const
{
    if (AtTopLevel())
        return 1.0f;
    const int32_t base = m_accumulativeXP ? m_lastXPTarget : 0;
    const int32_t span = m_currentXPTarget - base;
    // A table whose thresholds do not rise gives no span to measure against: the level counts as done.
    if (span <= 0)
        return 1.0f;
    return static_cast<float>(m_currentXP - base) / static_cast<float>(span);
}
} // namespace PXGameplay
