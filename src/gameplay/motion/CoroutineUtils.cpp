/*
 * Builds the routines that wait, move, turn, scale and recolour over several frames; the caller
 * gets a routine to hand to a runner. Moves, scales, plain values, colours and alphas meet in
 * TimedTween, which computes one value per step and passes it to a sink that knows the target,
 * while rotations have bodies of their own that blend quaternions. The public operations are plain
 * functions, so a missing required callback throws at the call, and targets become a Ref before a
 * frame exists. Routines share no state: two on one target simply both write to it.
 */
#include "gameplay/motion/CoroutineUtils.h"

#include "engine/core/Errors.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <utility>

namespace PXGameplay
{
namespace
{
using Callback = CoroutineUtils::Callback;
using ColourCallback = CoroutineUtils::ColourCallback;
using FloatCallback = CoroutineUtils::FloatCallback;
using VectorCallback = CoroutineUtils::VectorCallback;
using Engine::Color;
using Engine::Ref;
using Engine::Routine;
using Engine::Vec3;

// Hands the callback on as the same kind of reference it came in as, so a moved callback is still
// moved into the routine. An empty one throws in the caller's own call rather than frames later,
// which is why the wait routines call theirs without a test.
template <class F> F&& Required(F&& callback, const char* operation, const char* parameter)
{
    if (!callback)
        throw Engine::NullReferenceError(std::string("CoroutineUtils.") + operation + ": " + parameter +
                                         " is required; no routine was built");
    return std::forward<F>(callback);
}

// Asked for again on every step, since the delta differs between frames. At time scale 0 a scaled
// tween holds its value and keeps waiting, while an unscaled one moves on.
float FrameDelta(bool unscaledTime)
{
    return unscaledTime ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
}

// Works on a copy, so the colour passed in keeps its alpha. Two calls on one colour give the ends
// of a fade that share red, green and blue.
Color WithAlpha(Color colour, float alpha)
{
    colour.a = alpha;
    return colour;
}

// The tween operations run with an Easing, the *Internal ones with a ready EaseFunction; one routine
// body serves both, and each keeps its easing by value in the routine's frame.
float EaseAt(const Easing& easing, float progress)
{
    return easing.Evaluate(progress);
}

// The overload is chosen when a routine template is instantiated, so no step has to ask which kind
// of easing it holds.
float EaseAt(const EaseFunction& function, float progress)
{
    return function(progress);
}

// ---- What a timed tween does with each value ----
// Each sink is stored by value in the routine's frame, so a target tween costs no allocation beyond
// the frame itself. Write gets every value, Finish the end value once the tween is over.

template <class V, class C> struct CallbackSink
{
    using Value = V;
    // Called without a test, because ValueRoutine has already refused an empty callback.
    C callback;
    void Write(const V& value) { callback(value); }
    // There is no target to set, so the last value the caller hears of is that of the last step.
    void Finish(const V&) {}
};

// Serves world and local moves, with isLocal choosing the setter at each write. The position is
// set before the callback runs, so a callback that reads the transform sees the new place.
struct PositionSink
{
    using Value = Vec3;
    // A Ref and not a plain reference, because the sink stays in the routine's frame long after
    // the call that built it has returned.
    Ref<Engine::Transform> transform;
    bool isLocal;
    VectorCallback callback;
    void Set(const Vec3& position) const
    {
        if (isLocal)
            transform->SetLocalPosition(position);
        else
            transform->SetPosition(position);
    }
    void Write(const Vec3& position)
    {
        Set(position);
        if (callback)
            callback(position);
    }
    // Sets the end without calling back: onValueChanged hears of steps only.
    void Finish(const Vec3& target) const { Set(target); }
};

struct ScaleSink
{
    using Value = Vec3;
    Ref<Engine::Transform> transform;
    VectorCallback callback;
    void Write(const Vec3& scale)
    {
        transform->SetLocalScale(scale);
        if (callback)
            callback(scale);
    }
    // Corrects a last step that missed the end. Without clamp, a linear progress of 1.25 between
    // scales 1 and 2 leaves 2.25 until this sets 2.
    void Finish(const Vec3& scale) const { transform->SetLocalScale(scale); }
};

// Sets a colour on the target, then reports the colour (or only its alpha).
template <class Target, bool REPORT_ALPHA> struct TargetColourSink
{
    using Value = Color;
    Ref<Target> target;
    // The callback type is fixed at compile time, so a fade takes a float callback and a colour
    // tween a colour one, with a single member for both.
    std::conditional_t<REPORT_ALPHA, FloatCallback, ColourCallback> callback;
    void Write(const Color& colour)
    {
        // Comes before the test of the callback, so the target changes even when nobody listens.
        target->SetColor(colour);
        if (!callback)
            return;
        if constexpr (REPORT_ALPHA)
            callback(colour.a);
        else
            callback(colour);
    }
    // Nothing is written after the last step. With clamp and a curve that gives 1 at progress 1,
    // that step already wrote the end colour.
    void Finish(const Color&) {}
};

// Tweens a bare float, since the group's alpha can be set without touching any colour.
struct CanvasGroupAlphaSink
{
    using Value = float;
    Ref<Engine::CanvasGroup> group;
    FloatCallback callback;
    void Write(float alpha)
    {
        group->SetAlpha(alpha);
        if (callback)
            callback(alpha);
    }
    void Finish(float) {}
};

// The timed tween. Each step: finish once elapsed has passed the duration; else advance elapsed by
// the frame's delta, ease the progress and write start + (end - start) * eased.
template <class Ease, class Sink>
Routine TimedTween(typename Sink::Value start, typename Sink::Value end, float duration, Ease easing,
                   Sink sink, Callback finishedCallback, bool clamp, bool unscaledTime)
{
    float elapsed = 0.0f;
    // The test includes equality, so a step follows the one that lands exactly on the duration:
    // with duration 1 and deltas of 0.25, progress runs 0.25, 0.5, 0.75, 1 and then 1.25, which
    // clamp turns into 1. A negative duration skips the loop and goes straight to the end.
    while (elapsed <= duration)
    {
        // Advancing before the write means the first value is already one delta in; progress 0 is
        // seen only when the delta is 0.
        elapsed += FrameDelta(unscaledTime);
        // A tween with no length is at its end at once (elapsed / 0 would be infinite or, at time
        // scale 0, not a number).
        float progress = duration > 0.0f ? elapsed / duration : 1.0f;
        // Keeps the curve's input in range, as the last step normally runs past the duration.
        if (clamp)
            progress = Engine::Math::Clamp01(progress);
        float eased = EaseAt(easing, progress);
        // Limits the curve's output as well: a curve that returns 1.1 to overshoot is held at 1.
        if (clamp)
            eased = Engine::Math::Clamp01(eased);
        // The unclamped blend fits both modes because eased is already limited when clamp is set.
        // Without clamp, 0 to 10 at eased 1.2 writes 12.
        sink.Write(Engine::Math::LerpUnclamped(start, end, eased));
        co_await Engine::NextFrame{};
    }
    // Runs before the finished callback, so code there already finds a moved or scaled transform
    // at its exact end.
    sink.Finish(end);
    if (finishedCallback)
        finishedCallback();
}

template <class Ease>
Routine RotateRoutine(Ref<Engine::Transform> transform, Vec3 targetRot, float rotationSpeed, Ease easing,
                      VectorCallback onValueChanged, Callback finishedCallback, bool unscaledTime)
{
    // Read once, in the routine's body. Each pose is blended from this fixed start and not from
    // the current rotation, which keeps t a plain fraction of the whole turn.
    const Engine::Quat from = transform->Rotation();
    const Engine::Quat to = Engine::Math::Euler(targetRot);
    float t = 0.0f;
    while (true)
    {
        // Written before the first wait with t at 0, so the curve is also asked for its starting
        // value. The limit comes after easing, so an overshooting curve stops at the target.
        transform->SetRotation(Engine::Math::Slerp(from, to, Engine::Math::Clamp01(EaseAt(easing, t))));
        if (onValueChanged)
            onValueChanged(Engine::Math::EulerAngles(transform->Rotation()));
        co_await Engine::NextFrame{};
        // With speed 2 and deltas of 0.125, t grows by 0.25 a frame: poses at 0, 0.25, 0.5 and
        // 0.75, then the loop ends at 1 after half a second.
        t += FrameDelta(unscaledTime) * rotationSpeed;
        if (t >= 1.0f)
            break;
    }
    // The loop leaves without a pose for t at 1 or above, so this write is what completes the
    // turn. It is not reported to onValueChanged.
    transform->SetRotation(to);
    if (finishedCallback)
        finishedCallback();
}

template <class Ease>
Routine RotateToRoutine(bool isLocal, Ref<Engine::Transform> transform, Vec3 targetRot, float duration,
                        Ease easing, VectorCallback onValueChanged, Callback finishedCallback, bool clamp,
                        bool unscaledTime)
{
    // Has to be read in the same space that set writes to, or the first step would jump.
    const Engine::Quat start = isLocal ? transform->LocalRotation() : transform->Rotation();
    const Engine::Quat end = Engine::Math::Euler(targetRot);
    // Capturing by reference holds across the waits because the parameters live in the routine's
    // frame, as the lambda itself does.
    const auto set = [&](const Engine::Quat& rotation)
    {
        if (isLocal)
            transform->SetLocalRotation(rotation);
        else
            transform->SetRotation(rotation);
    };
    float time = 0.0f;
    // Strictly below the duration, unlike the other timed tweens, and the progress goes to the curve
    // unclamped even with clamp (which limits the eased factor).
    while (time < duration)
    {
        // With duration 1 and deltas of 0.25 this gives four steps, at 0.25, 0.5, 0.75 and 1,
        // where TimedTween takes five.
        time += FrameDelta(unscaledTime);
        // Needs no test for a zero duration: time starts at 0 and has to be below duration to get
        // here.
        const float eased = EaseAt(easing, time / duration);
        const Engine::Quat rotation =
            clamp ? Engine::Math::Lerp(start, end, eased) : Engine::Math::LerpUnclamped(start, end, eased);
        set(rotation);
        // Reports the rotation just computed, so with isLocal the angles are local ones.
        if (onValueChanged)
            onValueChanged(Engine::Math::EulerAngles(rotation));
        co_await Engine::NextFrame{};
    }
    set(end);
    if (finishedCallback)
        finishedCallback();
}

Routine DelayRoutine(float seconds, Callback finishedCallback)
{
    co_await Engine::WaitForSeconds{seconds};
    finishedCallback();
}

Routine DelayRealtimeRoutine(float seconds, Callback finishedCallback)
{
    co_await Engine::WaitForSecondsRealtime{seconds};
    finishedCallback();
}

Routine WaitFramesRoutine(int32_t frames, Callback finishedCallback)
{
    // A count of 3 waits three times. Zero or a negative count does not wait, and the callback
    // follows at once when the body runs.
    for (int32_t counter = 0; counter < frames; ++counter)
        co_await Engine::NextFrame{};
    finishedCallback();
}

Routine WaitForEndOfFrameRoutine(Callback finishedCallback)
{
    co_await Engine::WaitForEndOfFrame{};
    finishedCallback();
}

// ---- What each operation tweens, written once for both kinds of easing ----

template <class Ease>
Routine MoveToRoutine(bool isLocal, Engine::Transform& transform, Vec3 origin, Vec3 target, float duration,
                      Ease easing, VectorCallback onValueChanged, Callback finishedCallback, bool clamp,
                      bool unscaledTime)
{
    // Turns the reference into a Ref here, while the target is known to exist, and returns
    // TimedTween's routine itself without wrapping it in another.
    return TimedTween(origin, target, duration, std::move(easing),
                      PositionSink{Ref<Engine::Transform>(transform), isLocal, std::move(onValueChanged)},
                      std::move(finishedCallback), clamp, unscaledTime);
}

template <class Ease>
Routine ScaleToRoutine(Engine::Transform& transform, Vec3 startScale, Vec3 endScale, float duration,
                       Ease easing, VectorCallback onValueChanged, Callback finishedCallback, bool clamp,
                       bool unscaledTime)
{
    // Both ends come from the caller; the transform's present scale plays no part.
    return TimedTween(startScale, endScale, duration, std::move(easing),
                      ScaleSink{Ref<Engine::Transform>(transform), std::move(onValueChanged)},
                      std::move(finishedCallback), clamp, unscaledTime);
}

// LerpFloat, LerpVector and LerpColour: the value goes to the caller's callback only.
template <class Value, class ValueCallback, class Ease>
Routine ValueRoutine(const char* operation, Value start, Value end, float duration, Ease easing,
                     ValueCallback valueChangedCallback, Callback finishedCallback, bool clamp,
                     bool unscaledTime)
{
    // The check runs while the arguments are being built, so an empty value callback throws before
    // TimedTween has a frame. finishedCallback may be empty and is tested at the end.
    return TimedTween(start, end, duration, std::move(easing),
                      CallbackSink<Value, ValueCallback>{
                          Required(std::move(valueChangedCallback), operation, "valueChangedCallback")},
                      std::move(finishedCallback), clamp, unscaledTime);
}

// Works for any Target that can be held in a Ref and has a SetColor taking a Color, so a new kind
// of target needs only a public operation that calls this.
template <class Target>
Routine ColourOf(Target& target, Color start, Color end, float duration, Easing easing,
                 ColourCallback onValueChanged, Callback finishedCallback, bool clamp, bool unscaledTime)
{
    return TimedTween(start, end, duration, easing,
                      TargetColourSink<Target, false>{Ref<Target>(target), std::move(onValueChanged)},
                      std::move(finishedCallback), clamp, unscaledTime);
}

template <class Target>
Routine AlphaOf(Target& target, float startAlpha, float endAlpha, float duration, Easing easing,
                FloatCallback onValueChanged, Callback finishedCallback, bool clamp, bool unscaledTime)
{
    // Read when the operation is called, not when the routine first runs; a colour set on the
    // target in between is lost at the first step.
    const Color colour = target.Color();
    // Red, green and blue are equal at both ends, so blending leaves them as they are: alpha 0.2
    // to 0.8 at eased 0.5 writes 0.5 with the same colour.
    return TimedTween(WithAlpha(colour, startAlpha), WithAlpha(colour, endAlpha), duration, easing,
                      TargetColourSink<Target, true>{Ref<Target>(target), std::move(onValueChanged)},
                      std::move(finishedCallback), clamp, unscaledTime);
}
} // namespace

// Every public tween is one routine: the operation returns the timed routine itself, with its easing
// resolved when the operation is called, so starting a tween allocates only its routine frame.

// ---- Waits ----

Routine CoroutineUtils::Delay(float delayInSeconds, Callback finishedCallback)
{
    // The wait has no purpose without its callback, so here finishedCallback is required, while
    // the tweens accept an empty one.
    return DelayRoutine(delayInSeconds, Required(std::move(finishedCallback), "Delay", "finishedCallback"));
}

Routine CoroutineUtils::DelayRealtime(float delayInSeconds, Callback finishedCallback)
{
    return DelayRealtimeRoutine(delayInSeconds,
                                Required(std::move(finishedCallback), "DelayRealtime", "finishedCallback"));
}

Routine CoroutineUtils::WaitFrames(int32_t frames, Callback finishedCallback)
{
    // Counts frames rather than time, so the length of the wait depends on the frame rate.
    return WaitFramesRoutine(frames, Required(std::move(finishedCallback), "WaitFrames", "finishedCallback"));
}

Routine CoroutineUtils::WaitForEndOfFrame(Callback finishedCallback)
{
    return WaitForEndOfFrameRoutine(
        Required(std::move(finishedCallback), "WaitForEndOfFrame", "finishedCallback"));
}

// ---- Transforms ----

Routine CoroutineUtils::MoveTo(Engine::Transform& transform, Vec3 origin, Vec3 target, float duration,
                               Easing easing, VectorCallback onValueChanged, Callback finishedCallback,
                               bool clamp, bool unscaledTime)
{
    // false selects the world position for each step and for the closing write.
    return MoveToRoutine(false, transform, origin, target, duration, easing, std::move(onValueChanged),
                         std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::MoveToLocal(Engine::Transform& transform, Vec3 origin, Vec3 target, float duration,
                                    Easing easing, VectorCallback onValueChanged, Callback finishedCallback,
                                    bool clamp, bool unscaledTime)
{
    return MoveToRoutine(true, transform, origin, target, duration, easing, std::move(onValueChanged),
                         std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::MoveToInternal(bool isLocal, Engine::Transform& transform, Vec3 origin, Vec3 target,
                                       float duration, EaseFunction function, VectorCallback onValueChanged,
                                       Callback finishedCallback, bool clamp, bool unscaledTime)
{
    // The caller picks the space at run time and supplies the curve as a function, which is moved
    // into the routine's frame.
    return MoveToRoutine(isLocal, transform, origin, target, duration, std::move(function),
                         std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::ScaleTo(Engine::Transform& transform, Vec3 startScale, Vec3 endScale, float duration,
                                Easing easing, VectorCallback onValueChanged, Callback finishedCallback,
                                bool clamp, bool unscaledTime)
{
    return ScaleToRoutine(transform, startScale, endScale, duration, easing, std::move(onValueChanged),
                          std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::ScaleToInternal(Engine::Transform& transform, Vec3 startScale, Vec3 endScale,
                                        float duration, EaseFunction function, VectorCallback onValueChanged,
                                        Callback finishedCallback, bool clamp, bool unscaledTime)
{
    return ScaleToRoutine(transform, startScale, endScale, duration, std::move(function),
                          std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::Rotate(Engine::Transform& transform, Vec3 targetRot, float rotationSpeed,
                               Easing easing, VectorCallback onValueChanged, Callback finishedCallback,
                               bool unscaledTime)
{
    // Takes no clamp, as RotateRoutine limits the eased factor in every case.
    return RotateRoutine(Ref<Engine::Transform>(transform), targetRot, rotationSpeed, easing,
                         std::move(onValueChanged), std::move(finishedCallback), unscaledTime);
}

Routine CoroutineUtils::RotateInternal(Engine::Transform& transform, Vec3 targetRot, float rotationSpeed,
                                       EaseFunction function, VectorCallback onValueChanged,
                                       Callback finishedCallback, bool unscaledTime)
{
    return RotateRoutine(Ref<Engine::Transform>(transform), targetRot, rotationSpeed, std::move(function),
                         std::move(onValueChanged), std::move(finishedCallback), unscaledTime);
}

Routine CoroutineUtils::RotateTo(Engine::Transform& transform, Vec3 targetRot, float duration, Easing easing,
                                 VectorCallback onValueChanged, Callback finishedCallback, bool clamp,
                                 bool unscaledTime)
{
    // Timed by duration, where Rotate is timed by speed; a wider turn therefore goes faster here.
    return RotateToRoutine(false, Ref<Engine::Transform>(transform), targetRot, duration, easing,
                           std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::RotateToLocal(Engine::Transform& transform, Vec3 targetRot, float duration,
                                      Easing easing, VectorCallback onValueChanged, Callback finishedCallback,
                                      bool clamp, bool unscaledTime)
{
    return RotateToRoutine(true, Ref<Engine::Transform>(transform), targetRot, duration, easing,
                           std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::RotateToInternal(bool isLocal, Engine::Transform& transform, Vec3 targetRot,
                                         float duration, EaseFunction function, VectorCallback onValueChanged,
                                         Callback finishedCallback, bool clamp, bool unscaledTime)
{
    return RotateToRoutine(isLocal, Ref<Engine::Transform>(transform), targetRot, duration,
                           std::move(function), std::move(onValueChanged), std::move(finishedCallback), clamp,
                           unscaledTime);
}

// ---- Values ----

Routine CoroutineUtils::LerpFloat(float startValue, float endValue, float duration,
                                  FloatCallback valueChangedCallback, Callback finishedCallback,
                                  Easing easing, bool clamp, bool unscaledTime)
{
    // Note the argument order: finishedCallback comes before easing here, while LerpVector and
    // LerpColour take easing first.
    return ValueRoutine("LerpFloat", startValue, endValue, duration, easing, std::move(valueChangedCallback),
                        std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::LerpFloatInternal(float startValue, float endValue, float duration,
                                          EaseFunction function, FloatCallback valueChangedCallback,
                                          Callback finishedCallback, bool clamp, bool unscaledTime)
{
    // An empty value callback is reported under the name LerpFloat, as in the operation that takes
    // an Easing.
    return ValueRoutine("LerpFloat", startValue, endValue, duration, std::move(function),
                        std::move(valueChangedCallback), std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::LerpVector(Vec3 startValue, Vec3 endValue, float duration,
                                   VectorCallback valueChangedCallback, Easing easing,
                                   Callback finishedCallback, bool clamp, bool unscaledTime)
{
    // The three components share one eased factor, so the value travels along the straight line
    // between the two ends.
    return ValueRoutine("LerpVector", startValue, endValue, duration, easing, std::move(valueChangedCallback),
                        std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::LerpVectorInternal(Vec3 startValue, Vec3 endValue, float duration,
                                           EaseFunction function, VectorCallback valueChangedCallback,
                                           Callback finishedCallback, bool clamp, bool unscaledTime)
{
    return ValueRoutine("LerpVector", startValue, endValue, duration, std::move(function),
                        std::move(valueChangedCallback), std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::LerpColour(Color startColour, Color endColour, float duration,
                                   ColourCallback valueChangedCallback, Easing easing,
                                   Callback finishedCallback, bool clamp, bool unscaledTime)
{
    return ValueRoutine("LerpColour", startColour, endColour, duration, easing,
                        std::move(valueChangedCallback), std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::LerpColourInternal(Color startColour, Color endColour, float duration,
                                           EaseFunction function, ColourCallback valueChangedCallback,
                                           Callback finishedCallback, bool clamp, bool unscaledTime)
{
    return ValueRoutine("LerpColour", startColour, endColour, duration, std::move(function),
                        std::move(valueChangedCallback), std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::LerpAlpha(Color color, float startAlpha, float endAlpha, float duration,
                                  ColourCallback valueChangedCallback, Easing easing,
                                  Callback finishedCallback, bool clamp, bool unscaledTime)
{
    // A fade of a plain colour is a colour tween whose ends differ in alpha alone. The callback
    // gets the whole colour, and an empty one is reported as LerpColour.
    return ValueRoutine("LerpColour", WithAlpha(color, startAlpha), WithAlpha(color, endAlpha), duration,
                        easing, std::move(valueChangedCallback), std::move(finishedCallback), clamp,
                        unscaledTime);
}

// ---- Colours and alphas of targets ----

Routine CoroutineUtils::LerpGraphicColour(Engine::Graphic& graphic, Color startColour, Color endColour,
                                          float duration, Easing easing, ColourCallback onValueChanged,
                                          Callback finishedCallback, bool clamp, bool unscaledTime)
{
    return ColourOf(graphic, startColour, endColour, duration, easing, std::move(onValueChanged),
                    std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::LerpSpriteColour(Engine::SpriteRenderer& sprite, Color startColour, Color endColour,
                                         float duration, Easing easing, ColourCallback onValueChanged,
                                         Callback finishedCallback, bool clamp, bool unscaledTime)
{
    return ColourOf(sprite, startColour, endColour, duration, easing, std::move(onValueChanged),
                    std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::LerpMaterialColour(Engine::Material& material, Color startColour, Color endColour,
                                           float duration, Easing easing, ColourCallback onValueChanged,
                                           Callback finishedCallback, bool clamp, bool unscaledTime)
{
    // Sets the colour on this material object directly; the renderer overload ends up in the same
    // helper.
    return ColourOf(material, startColour, endColour, duration, easing, std::move(onValueChanged),
                    std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::LerpRendererColour(Engine::Renderer& renderer, Color startColour, Color endColour,
                                           float duration, Easing easing, ColourCallback onValueChanged,
                                           Callback finishedCallback, bool clamp, bool unscaledTime)
{
    // The material is fetched here, before the routine exists, so the tween stays with it whatever
    // the renderer is given later.
    return ColourOf(renderer.GetMaterial(), startColour, endColour, duration, easing,
                    std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::LerpAlpha(Engine::Graphic& graphic, float startAlpha, float endAlpha, float duration,
                                  Easing easing, FloatCallback onValueChanged, Callback finishedCallback,
                                  bool clamp, bool unscaledTime)
{
    return AlphaOf(graphic, startAlpha, endAlpha, duration, easing, std::move(onValueChanged),
                   std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::LerpAlpha(Engine::Material& material, float startAlpha, float endAlpha,
                                  float duration, Easing easing, FloatCallback onValueChanged,
                                  Callback finishedCallback, bool clamp, bool unscaledTime)
{
    return AlphaOf(material, startAlpha, endAlpha, duration, easing, std::move(onValueChanged),
                   std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::LerpAlpha(Engine::Renderer& renderer, float startAlpha, float endAlpha,
                                  float duration, Easing easing, FloatCallback onValueChanged,
                                  Callback finishedCallback, bool clamp, bool unscaledTime)
{
    // One fetch supplies both the colour to keep and the object to write to, so the two cannot
    // come from different materials.
    return AlphaOf(renderer.GetMaterial(), startAlpha, endAlpha, duration, easing, std::move(onValueChanged),
                   std::move(finishedCallback), clamp, unscaledTime);
}

Routine CoroutineUtils::LerpAlpha(Engine::CanvasGroup& canvasGroup, float startAlpha, float endAlpha,
                                  float duration, Easing easing, FloatCallback onValueChanged,
                                  Callback finishedCallback, bool clamp, bool unscaledTime)
{
    // Goes to TimedTween directly instead of through AlphaOf, since there is no colour to read
    // first and the blend runs on floats.
    return TimedTween(startAlpha, endAlpha, duration, easing,
                      CanvasGroupAlphaSink{Ref<Engine::CanvasGroup>(canvasGroup), std::move(onValueChanged)},
                      std::move(finishedCallback), clamp, unscaledTime);
}
} // namespace PXGameplay
