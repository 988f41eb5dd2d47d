#pragma once
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "gameplay/motion/Easing.h"
#include "gameplay/motion/PXEase.h"

#include <cstdint>
#include <functional>

namespace Engine
{
class CanvasGroup;
class Graphic;
class Material;
class Renderer;
class SpriteRenderer;
class Transform;
} // namespace Engine

namespace PXGameplay
{
// Tween and wait routines. Each operation only builds the routine; the caller starts it on one of its
// own behaviours (StartCoroutine), which ties the routine to that behaviour's life, or through
// AutoExtensions on the shared runner. The first step runs when the routine is started, then one
// step per frame: the first value reported is already one frame's delta into the tween, and the
// finished callback comes one frame after the last value.
//
// Every operation with an easing takes an Easing: a PXEase type or a designer curve (none is linear;
// the curve must outlive the routine). The *Internal forms take a ready EaseFunction instead. Targets are
// held as weak refs: a caller that destroys a target stops its tween first (a tween whose target is gone
// stops with a logged error).
//
// clamp: progress and interpolation are clamped to 0..1, so overshooting curves stay inside the
// start-end range. unscaledTime: advance by the unscaled frame time (tweens go on at time scale 0).
class CoroutineUtils
{
public:
    using Callback = std::function<void()>;
    using FloatCallback = std::function<void(float)>;
    using VectorCallback = std::function<void(Engine::Vec3)>;
    using ColourCallback = std::function<void(Engine::Color)>;
    static constexpr PXEase::Type LINEAR = PXEase::Type::LINEAR;

    // ---- Waits (the callback is required: Engine::NullReferenceError without one) ----

    // Scaled game time.
    static Engine::Routine Delay(float delayInSeconds, Callback finishedCallback);
    static Engine::Routine DelayRealtime(float delayInSeconds, Callback finishedCallback);
    // frames <= 0 calls back in the first step, when the routine is started.
    static Engine::Routine WaitFrames(int32_t frames, Callback finishedCallback);
    // After this frame's rendering.
    static Engine::Routine WaitForEndOfFrame(Callback finishedCallback);

    // ---- Transforms (each ends on the target value exactly) ----

    static Engine::Routine MoveTo(Engine::Transform& transform, Engine::Vec3 origin, Engine::Vec3 target,
                                  float duration, Easing easing = LINEAR, VectorCallback onValueChanged = {},
                                  Callback finishedCallback = {}, bool clamp = true,
                                  bool unscaledTime = false);
    static Engine::Routine MoveToLocal(Engine::Transform& transform, Engine::Vec3 origin, Engine::Vec3 target,
                                       float duration, Easing easing = LINEAR,
                                       VectorCallback onValueChanged = {}, Callback finishedCallback = {},
                                       bool clamp = true, bool unscaledTime = false);
    static Engine::Routine MoveToInternal(bool isLocal, Engine::Transform& transform, Engine::Vec3 origin,
                                          Engine::Vec3 target, float duration, EaseFunction function,
                                          VectorCallback onValueChanged = {}, Callback finishedCallback = {},
                                          bool clamp = true, bool unscaledTime = false);

    // The local scale.
    static Engine::Routine ScaleTo(Engine::Transform& transform, Engine::Vec3 startScale,
                                   Engine::Vec3 endScale, float duration, Easing easing = LINEAR,
                                   VectorCallback onValueChanged = {}, Callback finishedCallback = {},
                                   bool clamp = true, bool unscaledTime = false);
    static Engine::Routine ScaleToInternal(Engine::Transform& transform, Engine::Vec3 startScale,
                                           Engine::Vec3 endScale, float duration, EaseFunction function,
                                           VectorCallback onValueChanged = {}, Callback finishedCallback = {},
                                           bool clamp = true, bool unscaledTime = false);

    // Turns the world rotation from where it is to the Euler angles targetRot (degrees) by spherical
    // interpolation; rotationSpeed is the fraction of the turn per second. The first step applies the
    // curve at 0 (usually the unchanged rotation). Reports the Euler angles read back.
    static Engine::Routine Rotate(Engine::Transform& transform, Engine::Vec3 targetRot, float rotationSpeed,
                                  Easing easing = LINEAR, VectorCallback onValueChanged = {},
                                  Callback finishedCallback = {}, bool unscaledTime = false);
    static Engine::Routine RotateInternal(Engine::Transform& transform, Engine::Vec3 targetRot,
                                          float rotationSpeed, EaseFunction function,
                                          VectorCallback onValueChanged = {}, Callback finishedCallback = {},
                                          bool unscaledTime = false);

    // Timed turn of the world (or local) rotation to the Euler angles targetRot (degrees), by normalised
    // linear interpolation along the shorter arc; clamp limits the eased factor only. A duration of 0
    // sets the target and calls back in the first step.
    static Engine::Routine RotateTo(Engine::Transform& transform, Engine::Vec3 targetRot, float duration,
                                    Easing easing = LINEAR, VectorCallback onValueChanged = {},
                                    Callback finishedCallback = {}, bool clamp = true,
                                    bool unscaledTime = false);
    static Engine::Routine RotateToLocal(Engine::Transform& transform, Engine::Vec3 targetRot, float duration,
                                         Easing easing = LINEAR, VectorCallback onValueChanged = {},
                                         Callback finishedCallback = {}, bool clamp = true,
                                         bool unscaledTime = false);
    static Engine::Routine RotateToInternal(bool isLocal, Engine::Transform& transform,
                                            Engine::Vec3 targetRot, float duration, EaseFunction function,
                                            VectorCallback onValueChanged = {},
                                            Callback finishedCallback = {}, bool clamp = true,
                                            bool unscaledTime = false);

    // ---- Values (the value callback is required: Engine::NullReferenceError without one) ----

    static Engine::Routine LerpFloat(float startValue, float endValue, float duration,
                                     FloatCallback valueChangedCallback, Callback finishedCallback = {},
                                     Easing easing = LINEAR, bool clamp = true, bool unscaledTime = false);
    static Engine::Routine LerpFloatInternal(float startValue, float endValue, float duration,
                                             EaseFunction function, FloatCallback valueChangedCallback,
                                             Callback finishedCallback = {}, bool clamp = true,
                                             bool unscaledTime = false);

    static Engine::Routine LerpVector(Engine::Vec3 startValue, Engine::Vec3 endValue, float duration,
                                      VectorCallback valueChangedCallback, Easing easing = LINEAR,
                                      Callback finishedCallback = {}, bool clamp = true,
                                      bool unscaledTime = false);
    static Engine::Routine LerpVectorInternal(Engine::Vec3 startValue, Engine::Vec3 endValue, float duration,
                                              EaseFunction function, VectorCallback valueChangedCallback,
                                              Callback finishedCallback = {}, bool clamp = true,
                                              bool unscaledTime = false);

    static Engine::Routine LerpColour(Engine::Color startColour, Engine::Color endColour, float duration,
                                      ColourCallback valueChangedCallback, Easing easing = LINEAR,
                                      Callback finishedCallback = {}, bool clamp = true,
                                      bool unscaledTime = false);
    static Engine::Routine LerpColourInternal(Engine::Color startColour, Engine::Color endColour,
                                              float duration, EaseFunction function,
                                              ColourCallback valueChangedCallback,
                                              Callback finishedCallback = {}, bool clamp = true,
                                              bool unscaledTime = false);

    // From color with alpha startAlpha to color with alpha endAlpha (the alpha of color is ignored).
    static Engine::Routine LerpAlpha(Engine::Color color, float startAlpha, float endAlpha, float duration,
                                     ColourCallback valueChangedCallback, Easing easing = LINEAR,
                                     Callback finishedCallback = {}, bool clamp = true,
                                     bool unscaledTime = false);

    // ---- Colours and alphas of targets ----
    // Each step writes the value to the target, then reports it; no final value is set (the last one
    // written is that of the step that crossed the duration). The alpha forms keep the red, green and
    // blue the target had when the operation was called and report the alpha.
    static Engine::Routine LerpGraphicColour(Engine::Graphic& graphic, Engine::Color startColour,
                                             Engine::Color endColour, float duration, Easing easing = LINEAR,
                                             ColourCallback onValueChanged = {},
                                             Callback finishedCallback = {}, bool clamp = true,
                                             bool unscaledTime = false);
    static Engine::Routine LerpSpriteColour(Engine::SpriteRenderer& sprite, Engine::Color startColour,
                                            Engine::Color endColour, float duration, Easing easing = LINEAR,
                                            ColourCallback onValueChanged = {},
                                            Callback finishedCallback = {}, bool clamp = true,
                                            bool unscaledTime = false);
    static Engine::Routine LerpMaterialColour(Engine::Material& material, Engine::Color startColour,
                                              Engine::Color endColour, float duration, Easing easing = LINEAR,
                                              ColourCallback onValueChanged = {},
                                              Callback finishedCallback = {}, bool clamp = true,
                                              bool unscaledTime = false);
    // On the renderer's own material instance, made (if need be) when the operation is called.
    static Engine::Routine LerpRendererColour(Engine::Renderer& renderer, Engine::Color startColour,
                                              Engine::Color endColour, float duration, Easing easing,
                                              ColourCallback onValueChanged = {},
                                              Callback finishedCallback = {}, bool clamp = true,
                                              bool unscaledTime = false);
    static Engine::Routine LerpAlpha(Engine::Graphic& graphic, float startAlpha, float endAlpha,
                                     float duration, Easing easing = LINEAR,
                                     FloatCallback onValueChanged = {}, Callback finishedCallback = {},
                                     bool clamp = true, bool unscaledTime = false);
    static Engine::Routine LerpAlpha(Engine::Material& material, float startAlpha, float endAlpha,
                                     float duration, Easing easing = LINEAR,
                                     FloatCallback onValueChanged = {}, Callback finishedCallback = {},
                                     bool clamp = true, bool unscaledTime = false);
    // On the renderer's own material instance, made (if need be) when the operation is called.
    static Engine::Routine LerpAlpha(Engine::Renderer& renderer, float startAlpha, float endAlpha,
                                     float duration, Easing easing = LINEAR,
                                     FloatCallback onValueChanged = {}, Callback finishedCallback = {},
                                     bool clamp = true, bool unscaledTime = false);
    static Engine::Routine LerpAlpha(Engine::CanvasGroup& canvasGroup, float startAlpha, float endAlpha,
                                     float duration, Easing easing = LINEAR,
                                     FloatCallback onValueChanged = {}, Callback finishedCallback = {},
                                     bool clamp = true, bool unscaledTime = false);
};
} // namespace PXGameplay
