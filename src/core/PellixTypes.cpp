#include "core/PellixTypes.h"

#include "core/BaseBehaviour.h"
#include "core/CoreInputInterface.h"
#include "core/CoroutineHelper.h"
#include "core/PXInputController.h"
#include "core/ui/PopUpBase.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistration.h"
#include "user_interface/Screen.h"
#include "user_interface/ScreenManager.h"

namespace PXCore
{
void RegisterPellixTypes()
{
    Engine::RegisterEngineTypes();
    Engine::RegisterType<PXCore::Utils::BaseBehaviour>();
    Engine::RegisterType<PXCore::Utils::CoroutineHelper>();
    Engine::RegisterType<PXCore::Input::PXInputController>();
    Engine::RegisterType<PXCore::Interface::CoreInputInterface>();
    // Files add concrete pop-ups, never the base.
    Engine::RegisterType<PXCore::UI::PopUpBase>(Engine::Creatable::No);
    Engine::RegisterType<PXUserInterface::Screen>();
    Engine::RegisterType<PXUserInterface::ScreenManager>();
}
} // namespace PXCore
