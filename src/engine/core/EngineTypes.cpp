#include "engine/core/EngineTypes.h"

#include "engine/assets/DataAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistration.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{
void RegisterEngineTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    // Bases and the transforms: object files never add these as components.
    RegisterType<Component>(Creatable::No);
    RegisterType<Behaviour>(Creatable::No);
    RegisterType<Transform>(Creatable::No);
    RegisterType<RectTransform>(Creatable::No);
    RegisterType<GameObject>();
    // A persistent call may switch a whole object on or off.
    GameObject::StaticType().m_methods["SetActive"] = [](Object& target, const MethodArgument& argument)
    { static_cast<GameObject&>(target).SetActive(Detail::ArgumentAs<bool>(argument)); };

    RegisterType<DataAsset>(Creatable::No);
    RegisterType<TextAsset>(Creatable::No);

    RegisterType<Canvas>();
    RegisterType<CanvasScaler>();
}
} // namespace Engine
