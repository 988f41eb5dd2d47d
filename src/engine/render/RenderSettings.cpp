#include "engine/render/RenderSettings.h"

namespace Engine
{
namespace
{
// Soft enough that the side away from the sun still reads as the same surface.
constexpr Color DEFAULT_AMBIENT{0.42f, 0.44f, 0.5f, 1.0f};
Color s_ambient = DEFAULT_AMBIENT;
} // namespace

Color RenderSettings::AmbientLight()
{
    return s_ambient;
}
void RenderSettings::SetAmbientLight(Color color)
{
    s_ambient = color;
}
void RenderSettings::Reset()
{
    s_ambient = DEFAULT_AMBIENT;
}
} // namespace Engine
