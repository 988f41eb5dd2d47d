/*
 * Calls the registration function of each framework folder in one fixed sequence, with the core
 * first, and keeps no state of its own.
 */
#include "framework/FrameworkTypes.h"

#include "audio/AudioTypes.h"
#include "capture/CaptureTypes.h"
#include "core/CoreTypes.h"
#include "debug_menu/DebugMenuTypes.h"
#include "gameplay/economy/EconomyTypes.h"
#include "gameplay/cosmetics/CosmeticsTypes.h"
#include "gameplay/kit/KitTypes.h"
#include "gameplay/levels/LevelsTypes.h"
#include "gameplay/motion/MotionTypes.h"
#include "gameplay/progress/ProgressTypes.h"
#include "haptics/HapticsTypes.h"
#include "user_interface/UserInterfaceTypes.h"

namespace PXCore
{
// Nothing here guards against a second call, so this function can be repeated only as long as each
// function it calls can be.
void RegisterFrameworkTypes()
{
    PXCore::RegisterCoreTypes();
    PXAudio::RegisterAudioTypes();
    PXHaptics::Haptics::RegisterHapticsTypes();
    PXUserInterface::RegisterUserInterfaceTypes();
    PXGameplay::RegisterMotionTypes();
    PXGameplay::RegisterKitTypes();
    PXGameplay::RegisterEconomyTypes();
    PXGameplay::RegisterProgressTypes();
    RegisterCaptureTypes();
    PXDebug::RegisterDebugMenuTypes();
    PXGameplay::RegisterCosmeticsTypes();
    PXGameplay::RegisterLevelsTypes();
}
} // namespace PXCore
