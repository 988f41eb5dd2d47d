#include "core/CoreTypes.h"

#include "core/AppDelegateLoudspeaker.h"
#include "core/BaseBehaviour.h"
#include "core/Bootstrap.h"
#include "core/CoreInputInterface.h"
#include "core/CoreUIInterface.h"
#include "core/CoroutineHelper.h"
#include "core/DeviceSettingsManager.h"
#include "core/PXInputController.h"
#include "core/debugging/AssertManager.h"
#include "core/debugging/DebuggerSettingsScriptable.h"
#include "core/save_data/ProjectSaveDataInterface.h"
#include "core/ui/PopUpBase.h"
#include "core/ui/UITypes.h"
#include "engine/assets/DataAsset.h" // complete field types of the bootstrap
#include "engine/core/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistration.h"
#include "engine/ui/Canvas.h" // complete field types for the registration

namespace PXCore
{
void RegisterCoreTypes()
{
    Engine::RegisterEngineTypes();
    Engine::RegisterType<PXCore::Utils::BaseBehaviour>();
    Engine::RegisterType<PXCore::Utils::CoroutineHelper>();
    Engine::RegisterType<PXCore::Input::PXInputController>();
    Engine::RegisterType<PXCore::Interface::CoreInputInterface>();
    // Files add concrete pop-ups, never the base.
    Engine::RegisterType<PXCore::UI::PopUpBase>(Engine::Creatable::No);
    Engine::RegisterType<DebuggerSettingsScriptable>();
    Engine::RegisterType<AssertManager>();
    Engine::RegisterType<PXCore::Bootstrap>();
    Engine::RegisterType<PXCore::Interface::CoreUIInterface>();
    Engine::RegisterType<PXCore::AppDelegateLoudspeaker>();
    Engine::RegisterType<PXCore::DeviceSettings::DeviceSettingsManager>();
    PXCore::UI::RegisterUITypes();
    // The boot scene names the game's bucket supplier; its abstract base is registered with it.
    Engine::RegisterType<ProjectSaveDataInterface>();
}
} // namespace PXCore
