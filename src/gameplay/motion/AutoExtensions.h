/*
 * Offers tweens of transforms, colours and alphas that need one call and no object, since the
 * methods are static. A caller passes the target by reference with the values to run between, and
 * gets back a handle to a routine that the runner already has. Optional arguments are positional,
 * so reaching unscaledTime means spelling out the ones before it. Empty callbacks are accepted
 * throughout, because the routines test them before each use.
 */
#pragma once
#include "engine/core/Routine.h"
#include "gameplay/motion/CoroutineUtils.h"

// The tweens of CoroutineUtils as operations on their target that also start the routine, on the
// shared routine runner (PXCore::Utils::CoroutineHelper). Such routines belong to the runner, not to
// the target: they go on when the target is disabled, and a caller that destroys the target stops the
// routine first (through the returned handle and CoroutineHelper::Stop). Parameters and defaults are
// those of the CoroutineUtils operation each one names.
class AutoExtensions
{
public:
    // duration counts game time, or unscaled time when unscaledTime is true, which keeps the
    // motion going at time scale 0. clamp holds both the progress and the eased value to 0..1, so
    // a curve that is meant to overshoot needs it false.
    static Engine::RoutineHandle AutoMoveTo(Engine::Transform& transform, Engine::Vec3 origin,
                                            Engine::Vec3 target, float duration,
                                            PXGameplay::Easing easing = PXGameplay::CoroutineUtils::LINEAR,
                                            PXGameplay::CoroutineUtils::VectorCallback onValueChanged = {},
                                            PXGameplay::CoroutineUtils::Callback finishedCallback = {},
                                            bool clamp = true, bool unscaledTime = false);
    // origin and target are relative to the parent. Under an unrotated, unscaled parent at x 5, a
    // target of x 2 ends at world x 7.
    static Engine::RoutineHandle
    AutoMoveToLocal(Engine::Transform& transform, Engine::Vec3 origin, Engine::Vec3 target, float duration,
                    PXGameplay::Easing easing = PXGameplay::CoroutineUtils::LINEAR,
                    PXGameplay::CoroutineUtils::VectorCallback onValueChanged = {},
                    PXGameplay::CoroutineUtils::Callback finishedCallback = {}, bool clamp = true,
                    bool unscaledTime = false);
    // onValueChanged runs once per step, after the scale has been set. The closing write of
    // endScale is not reported to it; finishedCallback marks that moment.
    static Engine::RoutineHandle AutoScaleTo(Engine::Transform& transform, Engine::Vec3 startScale,
                                             Engine::Vec3 endScale, float duration,
                                             PXGameplay::Easing easing = PXGameplay::CoroutineUtils::LINEAR,
                                             PXGameplay::CoroutineUtils::VectorCallback onValueChanged = {},
                                             PXGameplay::CoroutineUtils::Callback finishedCallback = {},
                                             bool clamp = true, bool unscaledTime = false);
    // The starting pose is written before any time has passed, and finishedCallback runs after the
    // exact target rotation has been set.
    static Engine::RoutineHandle AutoRotate(Engine::Transform& transform, Engine::Vec3 targetRot,
                                            float rotationSpeed,
                                            PXGameplay::Easing easing = PXGameplay::CoroutineUtils::LINEAR,
                                            PXGameplay::CoroutineUtils::VectorCallback onValueChanged = {},
                                            PXGameplay::CoroutineUtils::Callback finishedCallback = {},
                                            bool unscaledTime = false);
    // targetRot holds Euler angles, but the blend runs on quaternions. The angles given to
    // onValueChanged are computed back from those, so they need not match the numbers in targetRot
    // even where the pose is the same.
    static Engine::RoutineHandle AutoRotateTo(Engine::Transform& transform, Engine::Vec3 targetRot,
                                              float duration,
                                              PXGameplay::Easing easing = PXGameplay::CoroutineUtils::LINEAR,
                                              PXGameplay::CoroutineUtils::VectorCallback onValueChanged = {},
                                              PXGameplay::CoroutineUtils::Callback finishedCallback = {},
                                              bool clamp = true, bool unscaledTime = false);
    // A duration of zero or less sets the target rotation without any blending step, so
    // onValueChanged is not called and only finishedCallback reports.
    static Engine::RoutineHandle
    AutoRotateToLocal(Engine::Transform& transform, Engine::Vec3 targetRot, float duration,
                      PXGameplay::Easing easing = PXGameplay::CoroutineUtils::LINEAR,
                      PXGameplay::CoroutineUtils::VectorCallback onValueChanged = {},
                      PXGameplay::CoroutineUtils::Callback finishedCallback = {}, bool clamp = true,
                      bool unscaledTime = false);
    // Colour tweens make no extra write after their last step. With clamp false that step can lie
    // past endColour and is what remains on the graphic.
    static Engine::RoutineHandle
    AutoLerpColourTo(Engine::Graphic& graphic, Engine::Color startColour, Engine::Color endColour,
                     float duration, PXGameplay::Easing easing = PXGameplay::CoroutineUtils::LINEAR,
                     PXGameplay::CoroutineUtils::ColourCallback onValueChanged = {},
                     PXGameplay::CoroutineUtils::Callback finishedCallback = {}, bool clamp = true,
                     bool unscaledTime = false);
    static Engine::RoutineHandle
    AutoLerpColourTo(Engine::SpriteRenderer& sprite, Engine::Color startColour, Engine::Color endColour,
                     float duration, PXGameplay::Easing easing = PXGameplay::CoroutineUtils::LINEAR,
                     PXGameplay::CoroutineUtils::ColourCallback onValueChanged = {},
                     PXGameplay::CoroutineUtils::Callback finishedCallback = {}, bool clamp = true,
                     bool unscaledTime = false);
    // Stopping the routine early leaves the material at the colour of the last step; neither
    // endColour nor finishedCallback follows.
    static Engine::RoutineHandle
    AutoLerpColourTo(Engine::Material& material, Engine::Color startColour, Engine::Color endColour,
                     float duration, PXGameplay::Easing easing = PXGameplay::CoroutineUtils::LINEAR,
                     PXGameplay::CoroutineUtils::ColourCallback onValueChanged = {},
                     PXGameplay::CoroutineUtils::Callback finishedCallback = {}, bool clamp = true,
                     bool unscaledTime = false);
    // easing has no default in this overload, so a call with a plain Renderer has to name its
    // curve.
    static Engine::RoutineHandle
    AutoLerpColourTo(Engine::Renderer& renderer, Engine::Color startColour, Engine::Color endColour,
                     float duration, PXGameplay::Easing easing,
                     PXGameplay::CoroutineUtils::ColourCallback onValueChanged = {},
                     PXGameplay::CoroutineUtils::Callback finishedCallback = {}, bool clamp = true,
                     bool unscaledTime = false);
    // The callback receives the alpha alone as a float, not the colour that was written.
    static Engine::RoutineHandle
    AutoLerpAlphaTo(Engine::Graphic& graphic, float startAlpha, float endAlpha, float duration,
                    PXGameplay::Easing easing = PXGameplay::CoroutineUtils::LINEAR,
                    PXGameplay::CoroutineUtils::FloatCallback onValueChanged = {},
                    PXGameplay::CoroutineUtils::Callback finishedCallback = {}, bool clamp = true,
                    bool unscaledTime = false);
    static Engine::RoutineHandle
    AutoLerpAlphaTo(Engine::Material& material, float startAlpha, float endAlpha, float duration,
                    PXGameplay::Easing easing = PXGameplay::CoroutineUtils::LINEAR,
                    PXGameplay::CoroutineUtils::FloatCallback onValueChanged = {},
                    PXGameplay::CoroutineUtils::Callback finishedCallback = {}, bool clamp = true,
                    bool unscaledTime = false);
    // Unlike the colour overload for a Renderer, this one may be called without an easing and is
    // then linear.
    static Engine::RoutineHandle
    AutoLerpAlphaTo(Engine::Renderer& renderer, float startAlpha, float endAlpha, float duration,
                    PXGameplay::Easing easing = PXGameplay::CoroutineUtils::LINEAR,
                    PXGameplay::CoroutineUtils::FloatCallback onValueChanged = {},
                    PXGameplay::CoroutineUtils::Callback finishedCallback = {}, bool clamp = true,
                    bool unscaledTime = false);
    // Only the group's own alpha changes; the colours of the graphics in it are not read or
    // written.
    static Engine::RoutineHandle
    AutoLerpAlphaTo(Engine::CanvasGroup& canvasGroup, float startAlpha, float endAlpha, float duration,
                    PXGameplay::Easing easing = PXGameplay::CoroutineUtils::LINEAR,
                    PXGameplay::CoroutineUtils::FloatCallback onValueChanged = {},
                    PXGameplay::CoroutineUtils::Callback finishedCallback = {}, bool clamp = true,
                    bool unscaledTime = false);

private:
    // Takes over the routine and gives back the handle that the public methods return unchanged.
    static Engine::RoutineHandle Run(Engine::Routine routine);
};
