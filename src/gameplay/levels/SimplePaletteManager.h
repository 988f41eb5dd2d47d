#pragma once
#include "core/MonoSingleton.h"
#include "engine/core/Ref.h"
#include "gameplay/levels/SimplePaletteScriptable.h"

#include <cstdint>
#include <vector>

namespace PXGameplay
{
// Hands out the designer's palettes one per level, in rotation.
class SimplePaletteManager : public PXCore::Utils::MonoSingleton<SimplePaletteManager>
{
    ENGINE_TYPE(PXGameplay::SimplePaletteManager,
                PXCore::Utils::MonoSingleton<PXGameplay::SimplePaletteManager>)

public:
    void Init() override {}

    // Palette levelIndex mod count. std::out_of_range for a negative level or an empty palette list.
    Engine::Ref<SimplePaletteScriptable> GetPaletteForLevel(int32_t levelIndex) const;
    // The same palette as the game's own palette type; none when it is of another type.
    template <class T> Engine::Ref<T> GetPaletteForLevelAs(int32_t levelIndex) const
    {
        return GetPaletteForLevel(levelIndex).template As<T>();
    }

    const std::vector<Engine::Ref<SimplePaletteScriptable>>& Palettes() const { return m_palettes; }
    // For palettes set in code (tests, tools).
    void SetPalettes(std::vector<Engine::Ref<SimplePaletteScriptable>> palettes)
    {
        m_palettes = std::move(palettes);
    }

private:
    std::vector<Engine::Ref<SimplePaletteScriptable>> m_palettes; // designer-set
    ENGINE_FIELDS(m_palettes)
};
} // namespace PXGameplay
