#include "gameplay/kit/KitTypes.h"

#include "engine/core/TypeRegistration.h"
#include "engine/ui/Canvas.h" // complete field types for the registration
#include "engine/ui/RectTransform.h"
#include "gameplay/kit/InfinityControls.h"
#include "gameplay/kit/OffsetControl.h"
#include "gameplay/kit/SwipeDetector.h"
#include "gameplay/kit/TouchArea.h"
#include "gameplay/kit/VirtualJoystick.h"

namespace PXGameplay
{
void RegisterKitTypes()
{
    Engine::RegisterType<TouchArea>();
    Engine::RegisterType<VirtualJoystick>();
    Engine::RegisterType<OffsetControl>();
    Engine::RegisterType<::InfinityControls>();
    Engine::RegisterType<::SwipeDetector>();
}
} // namespace PXGameplay
