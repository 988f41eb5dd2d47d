/*
 * Adds the colour, fill and opacity properties of UI and sprite components to the registry that
 * curve names are resolved against. Each entry pairs a reader and a writer that move values
 * between a component and a float array, one slot per channel. The casts are unchecked, so the
 * object passed in must be of the type its entry was registered for.
 */
#include "engine/animation/AnimatedProperties.h"

#include "engine/animation/ChannelValues.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace Engine
{
using ChannelValues::ColorOf;
using ChannelValues::Take;

void AnimatedProperties::RegisterGraphicProperties()
{
    const std::vector<std::string> rgba = {"r", "g", "b", "a"};
    Register(
        Graphic::StaticType(), "color", rgba,
        [](Object& o, const std::string&, float* v) { Take(static_cast<Graphic&>(o).Color(), v); },
        [](Object& o, const std::string&, const float* v)
        { static_cast<Graphic&>(o).SetColor(ColorOf(v)); });
    // An empty channel list means one bare value in v[0], so a curve names it "fillAmount" with no
    // suffix.
    Register(
        Image::StaticType(), "fillAmount", {},
        [](Object& o, const std::string&, float* v) { v[0] = static_cast<Image&>(o).FillAmount(); },
        [](Object& o, const std::string&, const float* v) { static_cast<Image&>(o).SetFillAmount(v[0]); });
    Register(
        CanvasGroup::StaticType(), "alpha", {},
        [](Object& o, const std::string&, float* v) { v[0] = static_cast<CanvasGroup&>(o).Alpha(); },
        [](Object& o, const std::string&, const float* v) { static_cast<CanvasGroup&>(o).SetAlpha(v[0]); });
    // Shares its name with the Graphic entry above; "color.r" without a type name resolves to
    // Graphic, which is registered first.
    Register(
        SpriteRenderer::StaticType(), "color", rgba,
        [](Object& o, const std::string&, float* v) { Take(static_cast<SpriteRenderer&>(o).Color(), v); },
        [](Object& o, const std::string&, const float* v)
        { static_cast<SpriteRenderer&>(o).SetColor(ColorOf(v)); });
}
} // namespace Engine
