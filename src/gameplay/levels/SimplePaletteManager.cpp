/*
 * Picks a level's palette by wrapping the level number around the designer's list, after rejecting
 * input that has no answer.
 */
#include "gameplay/levels/SimplePaletteManager.h"

#include "engine/core/Errors.h"

#include <stdexcept>
#include <string>

namespace PXGameplay
{
Engine::Ref<SimplePaletteScriptable> SimplePaletteManager::GetPaletteForLevel(int32_t levelIndex) const
{
    if (levelIndex < 0)
        throw std::out_of_range("SimplePaletteManager: level " + std::to_string(levelIndex) +
                                " is negative; it has no palette");
    // Must come before the modulo, which would otherwise divide by zero.
    if (m_palettes.empty())
        throw std::out_of_range("SimplePaletteManager: m_palettes is empty; level " +
                                std::to_string(levelIndex) + " has no palette");
    // With 3 palettes, level 7 gets index 1.
    return m_palettes[static_cast<size_t>(levelIndex) % m_palettes.size()];
}
} // namespace PXGameplay
