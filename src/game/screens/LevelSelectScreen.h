#pragma once
#include "user_interface/Screen.h"

#include <cstdint>

// The level list: one cell a level, a page of them at a time (the page that holds the next level).
// A level reached so far shows its number and replays its stage when chosen; the rest show a lock.
class LevelSelectScreen : public PXUserInterface::Screen
{
    ENGINE_TYPE(LevelSelectScreen, PXUserInterface::Screen)

public:
    static constexpr const char* GRID = "Grid";
    static constexpr const char* LOCK = "Lock"; // the padlock shown over a locked cell's face

    // The level a cell shows (0 is the first level), or -1 for a cell that is not one of the grid's.
    int32_t LevelOfCell(int32_t cell) const;
    int32_t FirstLevel() const { return m_firstLevel; }

protected:
    void Awake() override;

private:
    void Choose(int32_t level);

    int32_t m_firstLevel = 0;
    int32_t m_cells = 0;
};
