/*
 * Spreads one palette over the camera background and the stage materials, deriving the dark wood
 * and the cut face from the palette's wood colour. A camera or material that is not set is
 * skipped.
 */
#include "game/StagePainter.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/StumpPalette.h"

namespace
{
constexpr const char* CROSS_COLOR = "_CrossColor";

void SetColour(const Engine::Ref<Engine::Material>& material, Engine::Color colour)
{
    if (Engine::Material* m = material.Get())
        m->SetColor(colour);
}

// Scales towards black and keeps alpha; 0.5 at factor 0.88 gives 0.44.
Engine::Color Shade(Engine::Color colour, float factor)
{
    return {colour.r * factor, colour.g * factor, colour.b * factor, colour.a};
}

// Moves each channel by a share of its distance to white, so it cannot pass 1: 0.6 at 0.35 gives
// 0.74.
Engine::Color Lighten(Engine::Color colour, float share)
{
    return {colour.r + (1.0f - colour.r) * share, colour.g + (1.0f - colour.g) * share,
            colour.b + (1.0f - colour.b) * share, colour.a};
}
} // namespace

void StagePainter::Paint(const StumpPalette& palette)
{
    if (Engine::Camera* camera = m_camera.Get())
        camera->SetBackgroundColor(palette.sky);
    SetColour(m_ground, palette.ground);
    SetColour(m_leaves, palette.leaves);
    SetColour(m_bark, palette.bark);
    SetColour(m_woodLight, palette.wood);
    SetColour(m_woodDark, Shade(palette.wood, DARK_WOOD));
    SetColour(m_carving, palette.carving);
    SetColour(m_cut, palette.wood);
    if (Engine::Material* cut = m_cut.Get())
        cut->SetColor(CROSS_COLOR, Lighten(palette.wood, CUT_FACE_LIGHTEN));
}
