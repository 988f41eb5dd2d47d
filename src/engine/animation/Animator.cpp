/*
 * Plays the states of an AnimatorController layer by layer and feeds the resulting clip times and
 * weights to the sampler. Play and CrossFade store a request on the layer; the next Update applies
 * it, advances time through exit transitions and blends, fires the clip events passed on the way,
 * and then samples all layers together. Event handlers can disable the animator or rebuild its
 * layers while these methods still hold references to them. The advancing methods therefore return
 * false to abandon the update, and m_buildCount reveals a rebuild.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine
{
namespace
{
constexpr float EMPTY_STATE_LENGTH = 1.0f; // a state without a clip
// Floor for ClipLength, so a clip of zero length cannot cause a division by zero in exit times or
// normalized time.
constexpr float MIN_CLIP_LENGTH = 1.0f / 60.0f;
// Ends the loop in AdvanceLayer when instant transitions lead round in a circle; the time left
// over is dropped.
constexpr int32_t MAX_STATE_CHANGES_PER_UPDATE = 8;
// Bounds the event loops in FireEvents when one step spans a great many repeats of a short clip.
constexpr int64_t MAX_LOOPS_PER_UPDATE = 100;

// Float frame times summed in double land a hair short of or past an exact key time; this keeps an
// event at 0.5 s from slipping to the next frame.
double Tolerance(double time)
{
    // Grows with the time, as float error does: 1e-6 s up to one second, 1e-3 s at 1000 s.
    return 1e-6 * std::max(1.0, std::fabs(time));
}

// The first time in (from, to] (or [from, to] when `inclusive`) at which the state reaches its exit
// time; infinity when it does not in this step.
double ExitCrossing(float exitTime, double length, bool everyLoop, double from, double to, bool inclusive)
{
    const double eps = Tolerance(to);
    // The start is left out in later steps, because the step before already tested that instant.
    // It is included for a state just entered, which no step has tested yet.
    auto reached = [&](double t) { return (inclusive ? t >= from - eps : t > from + eps) && t <= to + eps; };
    if (!everyLoop)
    {
        const double t = exitTime * length;
        return reached(t) ? t : INFINITY;
    }
    // Starts at the last crossing at or before `from`, so the next one is at most a loop later and
    // the third try absorbs rounding. With exit time 0.75, length 2, from 3.0 and to 3.6, k starts
    // at 0: 1.5 is too early, then k = 1 gives 3.5.
    double k = std::floor(from / length - exitTime);
    for (int32_t i = 0; i < 3; ++i, k += 1.0)
    {
        const double t = (k + exitTime) * length;
        // Negative times would be crossings before the state began, such as k = -1 at time 0.
        if (t >= 0.0 && reached(t))
            return t;
    }
    return INFINITY;
}
} // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const
{
    const int32_t hash = Animator::StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

int32_t Animator::StringToHash(std::string_view name)
{
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
    // zlib's uLong can be wider than 32 bits, so it is narrowed first. The result may be negative,
    // so a negative hash is not an error mark.
    return static_cast<int32_t>(static_cast<uint32_t>(crc));
}

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::SetController(Ref<AnimatorController> controller)
{
    m_controller = controller;
    // Builds at once, so layers restart in their default states even when the same controller is
    // set again.
    Build();
}

void Animator::OnEnable()
{
    // Enabling starts over from the default states; a blend or request from before is lost.
    Build();
    AnimationSystem::Get().Add(*this);
}

void Animator::OnDisable()
{
    // The system's destructor sets the slot to -1, so at shutdown this avoids asking for a system
    // that no longer exists.
    if (m_systemSlot >= 0)
        AnimationSystem::Get().Remove(*this);
}

void Animator::Build()
{
    // Lets a caller further up the stack notice that m_layers was replaced during an event.
    ++m_buildCount;
    m_layers.clear();
    m_sampler.SetRoot(&GameObject());
    const AnimatorController* controller = m_controller.Get();
    // Recorded even for a null controller, so EnsureBuilt does not rebuild on every call.
    m_builtFor = m_controller;
    m_builtVersion = controller ? controller->Version() : 0;
    if (!controller)
        return;
    for (const AnimatorController::Layer& layer : controller->Layers())
    {
        LayerRuntime runtime;
        runtime.weight = layer.weight;
        // Slots run parallel to the controller's states, so a state index finds its clip slot
        // directly; -1 marks a state without a clip.
        for (const AnimatorController::State& state : layer.states)
            runtime.slots.push_back(state.clip ? m_sampler.Slot(*state.clip) : -1);
        // The last value marks the state as just entered, which lets events and exits at time 0
        // count in the first step.
        if (!layer.states.empty())
            runtime.current = {layer.defaultState, 0.0, true};
        m_layers.push_back(std::move(runtime));
    }
}

bool Animator::EnsureBuilt()
{
    // Rebuilds when another controller was set, when the current one changed its version, or when
    // it is gone while layers built from it remain. Returns false when there is nothing to play.
    const AnimatorController* controller = m_controller.Get();
    if (m_builtFor != m_controller || (controller && controller->Version() != m_builtVersion) ||
        (!controller && !m_layers.empty()))
        Build();
    return !m_layers.empty();
}

void Animator::Rebind()
{
    // Drops the resolved targets but not the playback: states, times and blends go on, and the
    // slots in m_layers stay valid.
    m_sampler.Clear();
}

const Animator::LayerRuntime& Animator::CheckedLayer(int32_t layer) const
{
    if (layer < 0 || layer >= LayerCount())
        throw std::out_of_range("Animator on \"" + GameObject().Name() + "\": layer index " +
                                std::to_string(layer) + " is outside 0.." + std::to_string(LayerCount() - 1));
    return m_layers[static_cast<size_t>(layer)];
}

std::string Animator::GetLayerName(int32_t layer) const
{
    CheckedLayer(layer);
    return m_controller->GetLayer(layer).name;
}

float Animator::GetLayerWeight(int32_t layer) const
{
    return CheckedLayer(layer).weight;
}

// Layer 0 keeps the number given here, but Sample blends it at full weight regardless. A rebuild
// puts back the controller's weight.
void Animator::SetLayerWeight(int32_t layer, float weight)
{
    CheckedLayer(layer);
    m_layers[static_cast<size_t>(layer)].weight = weight;
}

// The layer index is not checked here, so callers must pass a valid one; a negative state means
// none and gives null.
const AnimationClip* Animator::ClipOf(int32_t layer, int32_t state) const
{
    const AnimatorController* controller = m_controller.Get();
    if (!controller || state < 0)
        return nullptr;
    return controller->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].clip.Get();
}

float Animator::ClipLength(int32_t layer, int32_t state) const
{
    const AnimationClip* clip = ClipOf(layer, state);
    // Never zero, so callers may divide by it. States without a clip still need a length for exit
    // times and fades.
    return clip ? std::max(clip->Length(), MIN_CLIP_LENGTH) : EMPTY_STATE_LENGTH;
}

float Animator::StateSpeed(int32_t layer, int32_t state) const
{
    const AnimatorController* controller = m_controller.Get();
    if (!controller || state < 0)
        return 1.0f;
    return controller->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].speed;
}

bool Animator::HasState(int32_t layer, int32_t stateNameHash) const
{
    CheckedLayer(layer);
    return m_controller->FindState(layer, stateNameHash) >= 0;
}

int32_t Animator::FindLayerOf(int32_t hash, int32_t layer, std::string_view label,
                              const char* operation) const
{
    const AnimatorController* controller = m_controller.Get();
    std::string problem;
    if (!controller || m_layers.empty())
        problem = "the animator has no controller";
    else if (layer >= LayerCount())
        problem = "controller " + controller->Label() + " has no layer " + std::to_string(layer);
    else
    {
        // A negative layer searches all layers and the lowest match wins; otherwise the loop runs
        // once, for the given layer.
        for (int32_t l = layer < 0 ? 0 : layer; l < (layer < 0 ? LayerCount() : layer + 1); ++l)
            if (controller->FindState(l, hash) >= 0)
                return l;
        problem = "controller " + controller->Label() + " has no such state" +
                  (layer >= 0 ? " in layer " + std::to_string(layer) : std::string());
    }
    Log::Warning("Animator on \"" + GameObject().Name() + "\": " + operation + " " + std::string(label) +
                 ": " + problem + "; the current state stays");
    return -1;
}

// Stores the request without changing the state. A second request on the same layer before the
// next Update replaces the first, and a rebuild in between discards it. A negative fade marks
// Play, zero or more marks CrossFade.
void Animator::Request(int32_t hash, std::string_view label, int32_t layer, float time, float fade)
{
    // Comes first because a rebuild after storing the request would throw it away.
    EnsureBuilt();
    const int32_t found = FindLayerOf(hash, layer, label, fade < 0.0f ? "Play" : "CrossFade");
    if (found < 0)
        return;
    LayerRuntime& runtime = m_layers[static_cast<size_t>(found)];
    runtime.pending = true;
    runtime.pendingState = m_controller->FindState(found, hash);
    runtime.pendingTime = time;
    runtime.pendingFade = fade;
}

void Animator::Play(std::string_view stateName, int32_t layer, float normalizedTime)
{
    Request(StringToHash(stateName), "\"" + std::string(stateName) + "\"", layer, normalizedTime, -1.0f);
}

void Animator::Play(int32_t stateNameHash, int32_t layer, float normalizedTime)
{
    Request(stateNameHash, "#" + std::to_string(stateNameHash), layer, normalizedTime, -1.0f);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int32_t layer,
                         float normalizedTimeOffset)
{
    Request(StringToHash(stateName), "\"" + std::string(stateName) + "\"", layer, normalizedTimeOffset,
            std::max(0.0f, normalizedTransitionDuration));
}

void Animator::CrossFade(int32_t stateNameHash, float normalizedTransitionDuration, int32_t layer,
                         float normalizedTimeOffset)
{
    Request(stateNameHash, "#" + std::to_string(stateNameHash), layer, normalizedTimeOffset,
            std::max(0.0f, normalizedTransitionDuration));
}

void Animator::StartBlend(int32_t layerIndex, LayerRuntime& layer, int32_t to, float seconds, float startTime)
{
    // Without a duration this is a cut: the target becomes current at once, so AdvanceLayer can go
    // on to test the target's own exits in the same step.
    if (seconds <= 0.0f)
    {
        layer.current = {to, startTime, true};
        layer.next = {};
        return;
    }
    // Replaces a blend target that was already fading in; the new fade starts from the current
    // state at zero.
    layer.next = {to, startTime, true};
    layer.fadeDuration = seconds;
    layer.fadeElapsed = 0.0f;
}

void Animator::ApplyPending(int32_t layerIndex, LayerRuntime& layer)
{
    if (!layer.pending)
        return;
    layer.pending = false;
    const int32_t state = layer.pendingState;
    // Negative infinity stands for no start time given.
    const bool defaultTime = std::isinf(layer.pendingTime) && layer.pendingTime < 0.0f;
    // Normalized time to seconds: 0.5 of a 2 s clip starts at 1 s.
    const float start = defaultTime ? 0.0f : layer.pendingTime * ClipLength(layerIndex, state);
    if (layer.pendingFade < 0.0f)
    {
        // Play without a time on the current state does not restart it; with an explicit time it
        // jumps there and counts as newly entered.
        if (defaultTime && state == layer.current.state)
            layer.next = {}; // playing on where it is
        else
        {
            layer.current = {state, start, true};
            layer.next = {};
        }
        return;
    }
    // A CrossFade to the state already playing, or already fading in, changes nothing, so calling
    // it every frame does not restart the fade.
    if (layer.next.state < 0 && state == layer.current.state)
        return;
    if (layer.next.state == state)
        return;
    if (state == layer.current.state)
    {
        layer.next = {}; // back to the source: the blend is dropped
        return;
    }
    const int32_t from = layer.current.state;
    const float speed = std::fabs(StateSpeed(layerIndex, from));
    // The fade is a fraction of the source state's real duration: 0.25 of a 2 s clip at speed 2 is
    // 0.25 * 1 s. A stopped source counts as speed 1 to avoid dividing by zero.
    const float sourceSeconds = ClipLength(layerIndex, from) / (speed > 0.0f ? speed : 1.0f);
    StartBlend(layerIndex, layer, state, layer.pendingFade * sourceSeconds, start);
}

bool Animator::CallEvent(const AnimationClip& clip, size_t index, const AnimationEvent& event)
{
    const Ref<Animator> self(this);
    const uint32_t build = m_buildCount;
    // Collected before the first call, since a handler may add or remove components and so disturb
    // the list being walked.
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& component : GameObject().Components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
            if (behaviour->GetType().FindMethod(event.functionName))
                receivers.emplace_back(behaviour);
    if (receivers.empty())
    {
        if (clip.Internal_FirstReport("event " + std::to_string(index)))
            Log::Warning("Animation clip " + clip.Label() + ": event \"" + event.functionName + "\" at " +
                         std::to_string(event.time) + " s: no behaviour on \"" + GameObject().Name() +
                         "\" has that method; the event does nothing");
        // A missing receiver is no reason to stop, so playback goes on.
        return true;
    }
    for (const Ref<Behaviour>& receiver : receivers)
    {
        if (Behaviour* b = receiver.Get())
            b->Invoke(event.functionName, event.argument);
        // Checked after each handler, because it may have destroyed or disabled this animator or
        // rebuilt its layers. False travels up to Update, which then touches nothing more.
        if (!self.Get() || !IsActiveAndEnabled() || m_buildCount != build)
            return false;
    }
    return true;
}

bool Animator::FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom)
{
    const std::vector<AnimationEvent>& events = clip.Events();
    // A step of no length fires nothing unless the state was just entered, where an event at the
    // start is still due.
    if (events.empty() || (from == to && !includeFrom))
        return true;
    const double length = clip.Length();
    const bool loops = clip.IsLooping() && length > 0.0;
    const double eps = Tolerance(std::max(std::fabs(from), std::fabs(to)));
    if (to >= from)
    {
        // The start is left out so that an event on the border between two steps fires in the
        // first one and not again in the second.
        auto inRange = [&](double t)
        { return (includeFrom ? t >= from - eps : t > from + eps) && t <= to + eps; };
        // Loop numbers the step touches. For length 2, from 1.9 and to 4.1 this gives 0 to 2, so
        // an event at 0 s fires at 2.0 and at 4.0.
        int64_t first = loops ? static_cast<int64_t>(std::floor((from - eps) / length)) : 0;
        const int64_t last = loops ? static_cast<int64_t>(std::floor((to + eps) / length)) : 0;
        // Drops the oldest loops and keeps the most recent, where playback ends up.
        first = std::max(first, last - MAX_LOOPS_PER_UPDATE);
        for (int64_t k = first; k <= last; ++k)
            for (size_t i = 0; i < events.size(); ++i)
                if (inRange(static_cast<double>(k) * length + events[i].time))
                    if (!CallEvent(clip, i, events[i]))
                        return false;
        return true;
    }
    // Playing backwards: the events between, latest first.
    auto inRange = [&](double t) { return t >= to - eps && t < from - eps; };
    int64_t first = loops ? static_cast<int64_t>(std::floor((from + eps) / length)) : 0;
    const int64_t last = loops ? static_cast<int64_t>(std::floor((to - eps) / length)) : 0;
    first = std::min(first, last + MAX_LOOPS_PER_UPDATE);
    for (int64_t k = first; k >= last; --k)
        for (size_t i = events.size(); i-- > 0;)
            if (inRange(static_cast<double>(k) * length + events[i].time))
                if (!CallEvent(clip, i, events[i]))
                    return false;
    return true;
}

bool Animator::AdvanceState(int32_t layerIndex, PlayingState& playing, double clipDelta)
{
    const double from = playing.time;
    const bool entered = playing.entered;
    // Stored before the events fire, so a handler that asks for the state sees the new time.
    // `playing` is not touched afterwards, because a handler's rebuild may have destroyed it.
    playing.time = from + clipDelta;
    playing.entered = false;
    if (const AnimationClip* clip = ClipOf(layerIndex, playing.state))
        return FireEvents(*clip, from, from + clipDelta, entered);
    return true;
}

bool Animator::AdvanceLayer(int32_t layerIndex, LayerRuntime& layer, float deltaTime)
{
    if (layer.current.state < 0)
        return true;
    // The part of the frame not yet used; each transition taken consumes some of it.
    double remaining = deltaTime;
    const AnimatorController& controller = *m_controller;
    const uint32_t build = m_buildCount;
    for (int32_t change = 0; change < MAX_STATE_CHANGES_PER_UPDATE; ++change)
    {
        // During a blend both states take all the remaining time and exit transitions are not
        // tested, so a blend runs to its end before the target can leave.
        if (layer.next.state >= 0)
        {
            if (!AdvanceState(layerIndex, layer.current,
                              remaining * StateSpeed(layerIndex, layer.current.state)) ||
                !AdvanceState(layerIndex, layer.next, remaining * StateSpeed(layerIndex, layer.next.state)))
                return false;
            // The fade counts elapsed time without sign, so it also completes when playing
            // backwards.
            layer.fadeElapsed += static_cast<float>(std::fabs(remaining));
            if (layer.fadeElapsed + Tolerance(layer.fadeDuration) >= layer.fadeDuration)
            {
                // The target keeps the time it reached while fading in, so it does not jump when
                // it becomes current.
                layer.current = layer.next;
                layer.next = {};
            }
            return true;
        }
        const int32_t state = layer.current.state;
        const float stateSpeed = StateSpeed(layerIndex, state);
        const double clipDelta = remaining * stateSpeed;
        const double from = layer.current.time;
        const double length = ClipLength(layerIndex, state);
        const AnimationClip* clip = ClipOf(layerIndex, state);
        const bool loops = clip && clip->IsLooping();
        // The earliest exit time reached in this step; ties go to the first transition listed.
        const AnimatorController::Transition* exit = nullptr;
        double exitAt = INFINITY;
        // Exits are taken when playing forwards; a paused or reversed state stays.
        if (clipDelta > 0.0)
            for (const AnimatorController::Transition& t :
                 controller.Layers()[static_cast<size_t>(layerIndex)]
                     .states[static_cast<size_t>(state)]
                     .transitions)
            {
                // On a looping clip an exit time below 1 comes round in every loop, while one such
                // as 2.5 is met once, halfway through the third.
                const double at = ExitCrossing(t.exitTime, length, loops && t.exitTime < 1.0f, from,
                                               from + clipDelta, layer.current.entered);
                if (at < exitAt)
                    exitAt = at, exit = &t;
            }
        if (!exit)
            return AdvanceState(layerIndex, layer.current, clipDelta);
        // Copied, because an event handler run by the next call may change the controller's lists.
        const AnimatorController::Transition transition = *exit;
        // Stops exactly at the exit, so events up to it fire and later ones do not.
        if (!AdvanceState(layerIndex, layer.current, exitAt - from))
            return false;
        // After a rebuild `layer` refers to an element that no longer exists.
        if (m_buildCount != build)
            return false;
        // Converts clip time back to frame time. From 1.8 to an exit at 2.0 at speed 2 uses 0.1 s
        // of a 0.2 s frame, and the new state gets the other 0.1 s. The speed cannot be zero here,
        // because an exit needs a positive clipDelta.
        remaining = std::max(0.0, remaining - (exitAt - from) / stateSpeed);
        const float sourceSeconds = static_cast<float>(length) / std::fabs(stateSpeed);
        // Either seconds as given or a fraction of the source's real duration; the offset below is
        // a fraction of the target's length.
        const float seconds =
            transition.fixedDuration ? transition.duration : transition.duration * sourceSeconds;
        StartBlend(layerIndex, layer, transition.to, seconds,
                   transition.offset * ClipLength(layerIndex, transition.to));
    }
    return true;
}

float Animator::BlendProgress(const LayerRuntime& layer) const
{
    if (layer.next.state < 0)
        return 0.0f;
    return layer.fadeDuration > 0.0f ? std::clamp(layer.fadeElapsed / layer.fadeDuration, 0.0f, 1.0f) : 1.0f;
}

void Animator::AddToSample(const LayerRuntime& layer, int32_t layerIndex, const PlayingState& playing,
                           float weight)
{
    if (playing.state < 0)
        return;
    const int32_t slot = layer.slots[static_cast<size_t>(playing.state)];
    const AnimationClip* clip = ClipOf(layerIndex, playing.state);
    // A state without a clip adds no weight, so the sampler fills its share from the layers below
    // or the property's own value.
    if (slot < 0 || !clip)
        return;
    // Playing time runs on across loops and is wrapped here for sampling alone, which keeps exit
    // times and normalizedTime able to count loops.
    const double length = clip->Length();
    double time = playing.time;
    if (length <= 0.0)
        time = 0.0;
    else if (clip->IsLooping())
    {
        time = std::fmod(time, length);
        // fmod keeps the sign: -0.5 in a 2 s clip stays -0.5 and becomes 1.5, as reverse playback
        // needs.
        if (time < 0.0)
            time += length;
    }
    else
        time = std::clamp(time, 0.0, length);
    m_sampler.Add(slot, static_cast<float>(time), weight);
}

void Animator::Sample()
{
    for (size_t i = 0; i < m_layers.size(); ++i)
    {
        const LayerRuntime& layer = m_layers[i];
        const int32_t index = static_cast<int32_t>(i);
        const float progress = BlendProgress(layer);
        // The two weights add up to 1, so a blend between two clips leaves nothing to fill from
        // below.
        AddToSample(layer, index, layer.current, 1.0f - progress);
        AddToSample(layer, index, layer.next, progress);
        // The lowest layer is fully applied whatever its weight; higher ones cover it by theirs.
        m_sampler.EndLayer(i == 0 ? 1.0f : std::clamp(layer.weight, 0.0f, 1.0f));
    }
    m_sampler.Apply();
}

void Animator::Update(float deltaTime)
{
    if (!IsActiveAndEnabled() || !EnsureBuilt())
        return;
    const float delta = deltaTime * m_speed;
    for (size_t i = 0; i < m_layers.size(); ++i)
    {
        ApplyPending(static_cast<int32_t>(i), m_layers[i]);
        // Layers advance before any is sampled, so an abandoned update writes no half-finished
        // pose.
        if (!AdvanceLayer(static_cast<int32_t>(i), m_layers[i], delta))
            return;
    }
    Sample();
}

void Animator::Internal_Animate(float deltaTime, float unscaledDeltaTime)
{
    Update(m_updateMode == UpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime);
}

AnimatorStateInfo Animator::InfoFor(int32_t layer, const PlayingState& playing) const
{
    AnimatorStateInfo info;
    if (playing.state < 0)
        return info;
    const AnimatorController::State& state =
        m_controller->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(playing.state)];
    const float length = ClipLength(layer, playing.state);
    info.shortNameHash = state.shortNameHash;
    info.fullPathHash = state.fullPathHash;
    // Whole part counts loops: 3 s into a 2 s clip gives 1.5.
    info.normalizedTime = static_cast<float>(playing.time / length);
    info.speed = state.speed;
    // Real duration at the state's speed, 1 s for a 2 s clip at speed 2; a stopped state reports
    // the plain length.
    info.length = state.speed != 0.0f ? length / std::fabs(state.speed) : length;
    info.loop = state.clip && state.clip->IsLooping();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) const
{
    return InfoFor(layer, CheckedLayer(layer).current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int32_t layer) const
{
    return InfoFor(layer, CheckedLayer(layer).next);
}

bool Animator::IsInTransition(int32_t layer) const
{
    return CheckedLayer(layer).next.state >= 0;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int32_t layer) const
{
    const LayerRuntime& runtime = CheckedLayer(layer);
    std::vector<AnimatorClipInfo> out;
    // An empty result means the state has no clip. The weight is its share of the blend within the
    // layer and leaves out the layer's own weight.
    if (const AnimationClip* clip = ClipOf(layer, runtime.current.state))
        out.push_back({Ref<AnimationClip>(const_cast<AnimationClip*>(clip)), 1.0f - BlendProgress(runtime)});
    return out;
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int32_t layer) const
{
    const LayerRuntime& runtime = CheckedLayer(layer);
    std::vector<AnimatorClipInfo> out;
    if (const AnimationClip* clip = ClipOf(layer, runtime.next.state))
        out.push_back({Ref<AnimationClip>(const_cast<AnimationClip*>(clip)), BlendProgress(runtime)});
    return out;
}
} // namespace Engine
