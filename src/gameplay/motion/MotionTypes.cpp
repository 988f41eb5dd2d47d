/*
 * Registers the module's behaviours with the engine, one RegisterType call per class, all from a
 * single function. A behaviour added to the module needs its header included here and its own call
 * below, because nothing in this function discovers classes by itself.
 */
#include "gameplay/motion/MotionTypes.h"

#include "engine/core/TypeRegistration.h"
#include "engine/physics/Collider.h" // complete field types for the registration
#include "engine/physics/Collider2D.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "gameplay/motion/ArgumentEventCodec.h"
#include "gameplay/motion/CameraAutoFit.h"
#include "gameplay/motion/EventPropagator.h"
#include "gameplay/motion/ExecuteOnTrigger.h"
#include "gameplay/motion/ExecuteOnTrigger2D.h"
#include "gameplay/motion/FrameCounterWidget.h"
#include "gameplay/motion/HideCursor.h"
#include "gameplay/motion/KillMePlease.h"
#include "gameplay/motion/TextWriter.h"
#include "gameplay/motion/TimeStopper.h"
#include "gameplay/motion/UIFollowWorldSpaceObject.h"

namespace PXGameplay
{
void RegisterMotionTypes()
{
    Engine::RegisterType<CameraAutoFit>();
    Engine::RegisterType<KillMePlease>();
    // The leading :: names a class in the global namespace, such as EventPropagator; the
    // unqualified ones, such as KillMePlease, are found in PXGameplay.
    Engine::RegisterType<::TimeStopper>();
    Engine::RegisterType<::EventPropagator>();
    Engine::RegisterType<ExecuteOnTrigger>();
    Engine::RegisterType<ExecuteOnTrigger2D>();
    Engine::RegisterType<::UIFollowWorldSpaceObject>();
    Engine::RegisterType<HideCursor>();
    Engine::RegisterType<::FrameCounterWidget>();
    Engine::RegisterType<TextWriter>();
}
} // namespace PXGameplay
