/*
 * Keeps the enabled lights in one static list, in the order they were enabled, and hands out the
 * front one as the main light. When that light is disabled, the next in the list takes over.
 */
#include "engine/render/Light.h"

#include "engine/core/Checks.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <vector>

namespace Engine
{
namespace
{
std::vector<Light*>& EnabledLights()
{
    static std::vector<Light*> list;
    return list;
}
} // namespace

Light::Light()
{
    SetName("Light");
}
Light::~Light()
{
    // The list holds raw pointers, so a destroyed light must leave it; erasing one already gone
    // does nothing.
    OnDisable();
}

Ref<Light> Light::Main()
{
    return EnabledLights().empty() ? Ref<Light>() : Ref<Light>(EnabledLights().front());
}

void Light::SetColor(Engine::Color color)
{
    m_color = Checks::Finite(color, "Light.color");
}

void Light::SetIntensity(float intensity)
{
    m_intensity = Checks::AtLeast(intensity, 0.0f, "Light.intensity");
}

Vec3 Light::Direction() const
{
    return Transform().Forward();
}

void Light::OnEnable()
{
    if (std::find(EnabledLights().begin(), EnabledLights().end(), this) == EnabledLights().end())
        EnabledLights().push_back(this);
}

void Light::OnDisable()
{
    std::erase(EnabledLights(), this);
}
} // namespace Engine
