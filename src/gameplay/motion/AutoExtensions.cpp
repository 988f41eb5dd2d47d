/*
 * Starts tweens in one call: each public method builds a routine with the CoroutineUtils operation
 * it forwards to, and the private Run hands that routine to the shared runner and returns the
 * handle that can stop it. No state is kept and no value is computed here; easing, timing and
 * writes to the target belong to the routine. Callbacks arrive by value and are moved along, so
 * anything they capture by reference has to live until the routine ends or is stopped.
 */
#include "gameplay/motion/AutoExtensions.h"

#include "core/CoroutineHelper.h"

#include <utility>

using PXGameplay::CoroutineUtils;
using PXGameplay::Easing;

// The runner is looked up on each call instead of being stored, so there is nothing to set up or
// reset between uses. The public tweens here all start through this function, which makes it the
// one place that decides who drives a started routine.
Engine::RoutineHandle AutoExtensions::Run(Engine::Routine routine)
{
    return PXCore::Utils::CoroutineHelper::Instance()->Run(std::move(routine));
}

Engine::RoutineHandle AutoExtensions::AutoMoveTo(Engine::Transform& transform, Engine::Vec3 origin,
                                                 Engine::Vec3 target, float duration, Easing easing,
                                                 CoroutineUtils::VectorCallback onValueChanged,
                                                 CoroutineUtils::Callback finishedCallback, bool clamp,
                                                 bool unscaledTime)
{
    // The motion sets out from origin, not from where the transform stands, so a transform
    // elsewhere jumps close to origin on the first step. With x going from 0 to 10 in 2 seconds, a
    // linear curve has written 5 after one second.
    return Run(CoroutineUtils::MoveTo(transform, origin, target, duration, easing, std::move(onValueChanged),
                                      std::move(finishedCallback), clamp, unscaledTime));
}

Engine::RoutineHandle AutoExtensions::AutoMoveToLocal(Engine::Transform& transform, Engine::Vec3 origin,
                                                      Engine::Vec3 target, float duration, Easing easing,
                                                      CoroutineUtils::VectorCallback onValueChanged,
                                                      CoroutineUtils::Callback finishedCallback, bool clamp,
                                                      bool unscaledTime)
{
    // Writes the local position, so the object still follows a parent that moves during the tween;
    // the world position it passes through then depends on both motions.
    return Run(CoroutineUtils::MoveToLocal(transform, origin, target, duration, easing,
                                           std::move(onValueChanged), std::move(finishedCallback), clamp,
                                           unscaledTime));
}

Engine::RoutineHandle AutoExtensions::AutoScaleTo(Engine::Transform& transform, Engine::Vec3 startScale,
                                                  Engine::Vec3 endScale, float duration, Easing easing,
                                                  CoroutineUtils::VectorCallback onValueChanged,
                                                  CoroutineUtils::Callback finishedCallback, bool clamp,
                                                  bool unscaledTime)
{
    // The scale the transform has now is not read: the first step already lies near startScale.
    // Once the time is over endScale is set directly, even if the curve ends on a value other than
    // 1.
    return Run(CoroutineUtils::ScaleTo(transform, startScale, endScale, duration, easing,
                                       std::move(onValueChanged), std::move(finishedCallback), clamp,
                                       unscaledTime));
}

Engine::RoutineHandle AutoExtensions::AutoRotate(Engine::Transform& transform, Engine::Vec3 targetRot,
                                                 float rotationSpeed, Easing easing,
                                                 CoroutineUtils::VectorCallback onValueChanged,
                                                 CoroutineUtils::Callback finishedCallback, bool unscaledTime)
{
    // rotationSpeed is a rate, not a time: progress grows by the frame's delta times this number,
    // so 2 takes about half a second and 0.5 about two, however wide the turn is. It has to be
    // above zero for the turn to end. No clamp is passed because this routine limits its eased
    // factor to 0..1 in every case.
    return Run(CoroutineUtils::Rotate(transform, targetRot, rotationSpeed, easing, std::move(onValueChanged),
                                      std::move(finishedCallback), unscaledTime));
}

Engine::RoutineHandle AutoExtensions::AutoRotateTo(Engine::Transform& transform, Engine::Vec3 targetRot,
                                                   float duration, Easing easing,
                                                   CoroutineUtils::VectorCallback onValueChanged,
                                                   CoroutineUtils::Callback finishedCallback, bool clamp,
                                                   bool unscaledTime)
{
    // No start is passed. The routine reads the world rotation when its body begins, so it sets
    // out from wherever an earlier turn has brought the transform by then.
    return Run(CoroutineUtils::RotateTo(transform, targetRot, duration, easing, std::move(onValueChanged),
                                        std::move(finishedCallback), clamp, unscaledTime));
}

Engine::RoutineHandle AutoExtensions::AutoRotateToLocal(Engine::Transform& transform, Engine::Vec3 targetRot,
                                                        float duration, Easing easing,
                                                        CoroutineUtils::VectorCallback onValueChanged,
                                                        CoroutineUtils::Callback finishedCallback, bool clamp,
                                                        bool unscaledTime)
{
    // The start that is read and the values that are written are both local, so a parent that
    // turns meanwhile carries the object along without disturbing the tween.
    return Run(CoroutineUtils::RotateToLocal(transform, targetRot, duration, easing,
                                             std::move(onValueChanged), std::move(finishedCallback), clamp,
                                             unscaledTime));
}

Engine::RoutineHandle AutoExtensions::AutoLerpColourTo(Engine::Graphic& graphic, Engine::Color startColour,
                                                       Engine::Color endColour, float duration, Easing easing,
                                                       CoroutineUtils::ColourCallback onValueChanged,
                                                       CoroutineUtils::Callback finishedCallback, bool clamp,
                                                       bool unscaledTime)
{
    // The overload is picked by the type of the target. All four channels run from startColour to
    // endColour, alpha included, so a pure recolouring needs the same alpha in both.
    return Run(CoroutineUtils::LerpGraphicColour(graphic, startColour, endColour, duration, easing,
                                                 std::move(onValueChanged), std::move(finishedCallback),
                                                 clamp, unscaledTime));
}

Engine::RoutineHandle AutoExtensions::AutoLerpColourTo(Engine::SpriteRenderer& sprite,
                                                       Engine::Color startColour, Engine::Color endColour,
                                                       float duration, Easing easing,
                                                       CoroutineUtils::ColourCallback onValueChanged,
                                                       CoroutineUtils::Callback finishedCallback, bool clamp,
                                                       bool unscaledTime)
{
    // The sprite's present colour is not read. To fade from what is on screen without a jump, pass
    // that colour as startColour.
    return Run(CoroutineUtils::LerpSpriteColour(sprite, startColour, endColour, duration, easing,
                                                std::move(onValueChanged), std::move(finishedCallback), clamp,
                                                unscaledTime));
}

Engine::RoutineHandle AutoExtensions::AutoLerpColourTo(Engine::Material& material, Engine::Color startColour,
                                                       Engine::Color endColour, float duration, Easing easing,
                                                       CoroutineUtils::ColourCallback onValueChanged,
                                                       CoroutineUtils::Callback finishedCallback, bool clamp,
                                                       bool unscaledTime)
{
    // The material is the target itself: the routine writes to it directly and knows nothing of
    // the renderers that may use it.
    return Run(CoroutineUtils::LerpMaterialColour(material, startColour, endColour, duration, easing,
                                                  std::move(onValueChanged), std::move(finishedCallback),
                                                  clamp, unscaledTime));
}

Engine::RoutineHandle AutoExtensions::AutoLerpColourTo(Engine::Renderer& renderer, Engine::Color startColour,
                                                       Engine::Color endColour, float duration, Easing easing,
                                                       CoroutineUtils::ColourCallback onValueChanged,
                                                       CoroutineUtils::Callback finishedCallback, bool clamp,
                                                       bool unscaledTime)
{
    // The renderer is asked for its material once, during this call. If it is given another
    // material later, the tween goes on writing to the first one.
    return Run(CoroutineUtils::LerpRendererColour(renderer, startColour, endColour, duration, easing,
                                                  std::move(onValueChanged), std::move(finishedCallback),
                                                  clamp, unscaledTime));
}

Engine::RoutineHandle AutoExtensions::AutoLerpAlphaTo(Engine::Graphic& graphic, float startAlpha,
                                                      float endAlpha, float duration, Easing easing,
                                                      CoroutineUtils::FloatCallback onValueChanged,
                                                      CoroutineUtils::Callback finishedCallback, bool clamp,
                                                      bool unscaledTime)
{
    // Red, green and blue are read from the graphic during this call and written back with every
    // step, so a colour set on the graphic while the fade runs is overwritten.
    return Run(CoroutineUtils::LerpAlpha(graphic, startAlpha, endAlpha, duration, easing,
                                         std::move(onValueChanged), std::move(finishedCallback), clamp,
                                         unscaledTime));
}

Engine::RoutineHandle AutoExtensions::AutoLerpAlphaTo(Engine::Material& material, float startAlpha,
                                                      float endAlpha, float duration, Easing easing,
                                                      CoroutineUtils::FloatCallback onValueChanged,
                                                      CoroutineUtils::Callback finishedCallback, bool clamp,
                                                      bool unscaledTime)
{
    // Each step writes a whole colour, not just its alpha. Run beside an AutoLerpColourTo on the
    // same material, the two overwrite each other and the later write in a frame is the one that
    // stays.
    return Run(CoroutineUtils::LerpAlpha(material, startAlpha, endAlpha, duration, easing,
                                         std::move(onValueChanged), std::move(finishedCallback), clamp,
                                         unscaledTime));
}

Engine::RoutineHandle AutoExtensions::AutoLerpAlphaTo(Engine::Renderer& renderer, float startAlpha,
                                                      float endAlpha, float duration, Easing easing,
                                                      CoroutineUtils::FloatCallback onValueChanged,
                                                      CoroutineUtils::Callback finishedCallback, bool clamp,
                                                      bool unscaledTime)
{
    // The material is fetched once, and both the fixed red, green and blue and the target of the
    // writes come from it.
    return Run(CoroutineUtils::LerpAlpha(renderer, startAlpha, endAlpha, duration, easing,
                                         std::move(onValueChanged), std::move(finishedCallback), clamp,
                                         unscaledTime));
}

Engine::RoutineHandle AutoExtensions::AutoLerpAlphaTo(Engine::CanvasGroup& canvasGroup, float startAlpha,
                                                      float endAlpha, float duration, Easing easing,
                                                      CoroutineUtils::FloatCallback onValueChanged,
                                                      CoroutineUtils::Callback finishedCallback, bool clamp,
                                                      bool unscaledTime)
{
    // A canvas group has an alpha of its own, so only a number is written. This fade can therefore
    // run beside colour tweens on single graphics without overwriting their colours.
    return Run(CoroutineUtils::LerpAlpha(canvasGroup, startAlpha, endAlpha, duration, easing,
                                         std::move(onValueChanged), std::move(finishedCallback), clamp,
                                         unscaledTime));
}
