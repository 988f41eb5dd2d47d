#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace PXGameplay
{
class ExpData;

// Turns experience points into levels with the designer's table. The level is an index into the
// table; the last entry is the top level, where no more XP is taken and the bar stays full.
class Experience : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::Experience, Engine::Behaviour)

public:
    int32_t Level() const { return m_level; }
    int32_t CurrentXP() const { return m_currentXP; }
    int32_t MaxLevel() const { return m_maxLevel; }
    bool Initialized() const { return m_initialized; }
    // Progress through the current level, 0 to 1; 1 at the top level.
    float CurrentXPNormalized() const;

    // A level outside the table (a stored level from a longer table, a damaged value) is clamped into
    // it with a warning.
    void Init(int32_t level, int32_t currentXP);
    // True when a level was gained; at most one per call, however much XP is given.
    bool GiveXP(int32_t xp);
    // The reward of the current level's entry (the argument is not read); 0 without a table.
    int32_t GetReward(int32_t level) const;

    // For rigs built in code (set before the object is switched on).
    void SetXPData(Engine::Ref<ExpData> data) { m_xpData = data; }
    void SetAccumulativeXP(bool accumulative) { m_accumulativeXP = accumulative; }

protected:
    void Awake() override;

private:
    int32_t Threshold(int32_t level) const;
    bool AtTopLevel() const { return m_level >= m_maxLevel - 1; }

    Engine::Ref<ExpData> m_xpData; // designer-set
    bool m_accumulativeXP = true;  // designer-set
    bool m_initialized = false;
    int32_t m_level = 0;
    int32_t m_currentXP = 0;
    int32_t m_currentXPTarget = 0;
    int32_t m_lastXPTarget = 0;
    int32_t m_maxLevel = 0;
    ENGINE_FIELDS(m_xpData, m_accumulativeXP)
};
} // namespace PXGameplay
