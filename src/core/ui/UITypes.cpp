/*
 * Hands the UI component types to the engine's type registration. Repeated calls do nothing, so
 * callers need not coordinate who registers first.
 */
#include "core/ui/UITypes.h"

#include "core/ui/LoadingSpinnerWidget.h"
#include "core/ui/NonDrawingGraphic.h"
#include "core/ui/PellixCanvas.h"
#include "core/ui/PopUpForceConnection.h"
#include "core/ui/PopUpInfo.h"
#include "core/ui/RewardAdBlocker.h"
#include "core/ui/UIAnimator.h"
#include "engine/animation/Animator.h"
#include "engine/core/TypeRegistration.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace PXCore::UI
{
void RegisterUITypes()
{
    // Shared by every call for the life of the process. It is set before the first registration,
    // so a nested call would return at once instead of registering the types again.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Engine::RegisterType<UIAnimator>();
    Engine::RegisterType<PopUpInfo>();
    Engine::RegisterType<PopUpForceConnection>();
    Engine::RegisterType<RewardAdBlocker>();
    Engine::RegisterType<PellixCanvas>();
    Engine::RegisterType<LoadingSpinnerWidget>();
    Engine::RegisterType<NonDrawingGraphic>();
}
} // namespace PXCore::UI
