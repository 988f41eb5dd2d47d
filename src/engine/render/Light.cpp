#include "engine/render/Light.h"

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
    OnDisable();
}

Ref<Light> Light::Main()
{
    return EnabledLights().empty() ? Ref<Light>() : Ref<Light>(EnabledLights().front());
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
