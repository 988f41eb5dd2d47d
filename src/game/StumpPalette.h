#pragma once
#include "engine/core/Type.h"
#include "engine/math/Color.h"
#include "gameplay/levels/SimplePaletteScriptable.h"

// The colours of one level's stage (assets/Resources/Levels/Palettes). The stage painter gives them to
// the stage materials and the camera.
class StumpPalette : public PXGameplay::SimplePaletteScriptable
{
    ENGINE_TYPE(StumpPalette, PXGameplay::SimplePaletteScriptable)

public:
    Engine::Color ground{0.45f, 0.72f, 0.33f, 1.0f};
    Engine::Color sky{0.58f, 0.8f, 0.95f, 1.0f};
    Engine::Color bark{0.36f, 0.24f, 0.15f, 1.0f};
    Engine::Color wood{0.78f, 0.56f, 0.33f, 1.0f};
    Engine::Color carving{0.97f, 0.84f, 0.6f, 1.0f};
    Engine::Color leaves{0.26f, 0.6f, 0.28f, 1.0f};

    ENGINE_FIELDS(ground, sky, bark, wood, carving, leaves)
};
