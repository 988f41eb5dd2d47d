/*
 * Registers the engine's, the framework's and the feature folders' types with the engine in one
 * call. Engine types come first, then the core types one by one, while audio, UI, settings,
 * haptics, motion and kit types go in through functions of their own.
 */
#include "core/PellixTypes.h"

#include "audio/AudioTypes.h"
#include "haptics/HapticsTypes.h"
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
#include "audio/AudioInterface.h" // complete field types of the bootstrap
#include "core/ui/PopUpBase.h"
#include "core/ui/UITypes.h" // the pop-up layer
#include "user_interface/SettingsTypes.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistration.h"
#include "engine/ui/Canvas.h" // complete field types for the registration
#include "gameplay/motion/MotionTypes.h"
#include "gameplay/kit/KitTypes.h"
#include "user_interface/Screen.h"
#include "user_interface/ScreenManager.h"

namespace PXCore
{
void RegisterPellixTypes()
{
    // Bases come before what builds on them: types below derive from engine types such as
    // Engine::Behaviour.
    Engine::RegisterEngineTypes();
    Engine::RegisterType<PXCore::Utils::BaseBehaviour>();
    // Reaches BaseBehaviour, registered just above, through its MonoSingleton base.
    Engine::RegisterType<PXCore::Utils::CoroutineHelper>();
    Engine::RegisterType<PXCore::Input::PXInputController>();
    Engine::RegisterType<PXCore::Interface::CoreInputInterface>();
    // Files add concrete pop-ups, never the base.
    Engine::RegisterType<PXCore::UI::PopUpBase>(Engine::Creatable::No);
    Engine::RegisterType<PXUserInterface::Screen>();
    Engine::RegisterType<PXUserInterface::ScreenManager>();
    Engine::RegisterType<DebuggerSettingsScriptable>();
    Engine::RegisterType<AssertManager>();
    // Needs the complete types of the bootstrap's fields, so audio/AudioInterface.h has to stay
    // included although no line here names anything from it.
    Engine::RegisterType<PXCore::Bootstrap>();
    Engine::RegisterType<PXCore::Interface::CoreUIInterface>();
    Engine::RegisterType<PXCore::AppDelegateLoudspeaker>();
    Engine::RegisterType<PXCore::DeviceSettings::DeviceSettingsManager>();
    // Whole groups register through their own function, which keeps their type lists out of this
    // one.
    PXAudio::RegisterAudioTypes();
    PXCore::UI::RegisterUITypes();
    PXUserInterface::RegisterSettingsTypes();
    PXHaptics::Haptics::RegisterHapticsTypes();
    PXGameplay::RegisterMotionTypes();
    // The boot scene names the game's bucket supplier; its abstract base is registered with it.
    Engine::RegisterType<ProjectSaveDataInterface>();
    PXGameplay::RegisterKitTypes();
}
} // namespace PXCore
