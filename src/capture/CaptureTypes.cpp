/*
 * Makes the capture behaviours known to the engine on the first call and returns at once on later
 * ones.
 */
#include "capture/CaptureTypes.h"

#include "capture/CPIAnimationPlayer.h"
#include "capture/CPICanvas.h"
#include "capture/CPICompletedEvent.h"
#include "capture/CPIFTUE.h"
#include "capture/CPILevelCompleteScreen.h"
#include "engine/animation/Animator.h" // complete field types for the registration
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistration.h"
#include "engine/ui/Canvas.h"

void RegisterCaptureTypes()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the registrations, so a call made from within one of them would return instead of
    // registering again.
    registered = true;
    Engine::RegisterType<CPIAnimationPlayer>();
    Engine::RegisterType<CPICanvas>();
    Engine::RegisterType<CPICompletedEvent>();
    Engine::RegisterType<CPIFTUE>();
    Engine::RegisterType<CPILevelCompleteScreen>();
}
