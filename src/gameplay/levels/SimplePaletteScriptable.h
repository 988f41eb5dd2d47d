#pragma once
#include "engine/assets/DataAsset.h"

namespace PXGameplay
{
// Base of a game's palette asset. It holds nothing itself: a game derives its palette (colours,
// materials) from it, registers the derived type and names it in its *.asset.json files.
class SimplePaletteScriptable : public Engine::DataAsset
{
    ENGINE_TYPE(PXGameplay::SimplePaletteScriptable, Engine::DataAsset)
};
} // namespace PXGameplay
