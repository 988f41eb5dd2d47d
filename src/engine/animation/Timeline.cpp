/*
 * Plays a timeline asset's tracks on scene objects: activation tracks switch an object on and off,
 * animation tracks pose it, and event tracks call methods on its behaviours. Bind resolves the
 * tracks to targets in m_tracks, index for index with the asset's list, and EnsureBound repeats
 * that when the asset, its version or a binding has changed. Internal_Animate fires the events
 * passed, then moves the time and applies the tracks. Event handlers may call back into the
 * timeline, so calls such as Play, Stop and SetTime raise m_edits, which ends the update in
 * progress.
 */
#include "engine/animation/Timeline.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/TimelineAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
constexpr int64_t MAX_LOOPS_PER_UPDATE = 100;

// One microsecond up to 1 s, then a millionth of the time (0.0001 at 100 s), to absorb rounding in
// accumulated times.
double Tolerance(double time)
{
    return 1e-6 * std::max(1.0, std::fabs(time));
}
} // namespace

Timeline::Timeline() = default;
Timeline::~Timeline() = default;

void Timeline::Awake()
{
    if (m_playOnAwake && m_asset)
        Play();
}

void Timeline::OnEnable()
{
    AnimationSystem::Get().Add(*this);
}

void Timeline::OnDisable()
{
    if (m_systemSlot >= 0)
        AnimationSystem::Get().Remove(*this);
}

void Timeline::SetAsset(Ref<TimelineAsset> asset)
{
    // Setting the asset that is already bound lets playback go on. Otherwise it resets to stopped
    // at 0, without sending Stopped.
    if (m_asset == asset && m_boundFor == asset)
        return;
    m_state = PlayState::Stopped;
    m_time = 0.0;
    m_entered = true;
    m_asset = asset;
    m_boundFor.Reset();
    ++m_edits;
}

// A null target removes the binding, which makes Bind fall back to the track's path.
void Timeline::SetGenericBinding(std::string_view track, Ref<Engine::GameObject> target)
{
    std::erase_if(m_bindings, [&](const TimelineBinding& b) { return b.track == track; });
    if (target)
        m_bindings.push_back({std::string(track), target});
    m_boundFor.Reset();
}

void Timeline::Play()
{
    if (!m_asset)
        return;
    // A paused timeline resumes where it was; a stopped one starts over, so a time set while
    // stopped is lost here.
    if (m_state == PlayState::Stopped)
    {
        m_time = 0.0;
        m_entered = true;
    }
    m_state = PlayState::Playing;
    ++m_edits;
}

void Timeline::Pause()
{
    if (m_state == PlayState::Playing)
        m_state = PlayState::Paused;
    ++m_edits;
}

void Timeline::Stop()
{
    const bool wasStopped = m_state == PlayState::Stopped;
    m_state = PlayState::Stopped;
    m_time = 0.0;
    m_entered = true;
    ++m_edits;
    // Sent last, with state and time already reset, so a Play from a handler is not undone.
    if (!wasStopped)
        Stopped.Send();
}

void Timeline::SetTime(double seconds)
{
    m_time = std::clamp(seconds, 0.0, Duration());
    // Lets events exactly at the new time fire on the next playing update. The pose doesn't change
    // until then or until Evaluate.
    m_entered = true;
    ++m_edits;
}

double Timeline::Duration() const
{
    const TimelineAsset* asset = m_asset.Get();
    return asset ? asset->Duration() : 0.0;
}

void Timeline::Evaluate()
{
    if (EnsureBound())
        Apply(m_time);
}

void Timeline::Bind()
{
    m_tracks.clear();
    m_boundFor = m_asset;
    const TimelineAsset* asset = m_asset.Get();
    m_boundVersion = asset ? asset->Version() : 0;
    if (!asset)
        return;
    for (const TimelineAsset::Track& track : asset->Tracks())
    {
        TrackRuntime runtime;
        Engine::GameObject* target = nullptr;
        // Tells a binding whose object is gone from no binding at all: the first leaves the track
        // without a target, the second falls back to the path.
        bool named = false;
        for (const TimelineBinding& binding : m_bindings)
            if (binding.track == track.name)
            {
                named = true;
                target = binding.target.Get();
            }
        if (!named)
        {
            Engine::Transform* at = track.path.empty() ? &Transform() : Transform().Find(track.path);
            target = at ? &at->GameObject() : nullptr;
        }
        if (!target)
        {
            if (asset->Internal_FirstReport("track " + track.name))
                Log::Warning(
                    "Timeline " + asset->Label() + ": track \"" + track.name + "\" on \"" +
                    GameObject().Name() + "\" is bound to " +
                    (named ? std::string("no object") : "\"" + track.path + "\", which is not found") +
                    "; the track plays nothing");
        }
        else
        {
            runtime.target = Ref<Engine::GameObject>(target);
            runtime.bound = true;
            runtime.sampler.SetRoot(target);
            for (const TimelineAsset::ClipSlot& slot : track.clips)
                runtime.slots.push_back(slot.clip ? runtime.sampler.Slot(*slot.clip) : -1);
        }
        // Added even without a target, because Apply and FireEvents pair tracks by index.
        m_tracks.push_back(std::move(runtime));
    }
}

bool Timeline::EnsureBound()
{
    const TimelineAsset* asset = m_asset.Get();
    if (!asset)
        return false;
    if (m_boundFor != m_asset || asset->Version() != m_boundVersion)
        Bind();
    return true;
}

void Timeline::Apply(double time)
{
    const TimelineAsset& asset = *m_asset;
    for (size_t i = 0; i < m_tracks.size() && i < asset.Tracks().size(); ++i)
    {
        TrackRuntime& runtime = m_tracks[i];
        Engine::GameObject* target = runtime.target.Get();
        const TimelineAsset::Track& track = asset.Tracks()[i];
        if (!runtime.bound || !target)
            continue;
        if (track.kind == TimelineAsset::TrackKind::Activation)
        {
            bool inside = false;
            for (const TimelineAsset::ClipSlot& slot : track.clips)
                inside = inside || (time >= slot.start && time < slot.start + slot.duration);
            // The end is exclusive: a 3 s clip starting at 2 s is on at 2 and off at 5.
            target->SetActive(inside);
            continue;
        }
        if (track.kind != TimelineAsset::TrackKind::Animation)
            continue;
        // The last slot that has started plays; past its end it holds its last moment.
        int32_t active = -1;
        // Goes by list order, so of overlapping slots the one listed later wins and there is no
        // blend.
        for (size_t s = 0; s < track.clips.size(); ++s)
            if (track.clips[s].start <= time + Tolerance(time))
                active = static_cast<int32_t>(s);
        if (active < 0 || runtime.slots[static_cast<size_t>(active)] < 0)
            continue;
        const TimelineAsset::ClipSlot& slot = track.clips[static_cast<size_t>(active)];
        const AnimationClip* clip = slot.clip.Get();
        if (!clip)
            continue;
        // With start 2, duration 3, clipIn 0.5 and speed 2, time 4 gives 0.5 + 2 * 2 = 4.5, and
        // from time 5 on the result stays 6.5.
        double local = slot.clipIn + (std::min(time, slot.start + slot.duration) - slot.start) * slot.speed;
        const double length = clip->Length();
        if (length <= 0.0)
            local = 0.0;
        else if (clip->IsLooping())
        {
            local = std::fmod(local, length);
            // fmod keeps the sign, so a negative speed can give -0.5; adding a length of 2 makes
            // it 1.5.
            if (local < 0.0)
                local += length;
        }
        else
            local = std::clamp(local, 0.0, length);
        runtime.sampler.Add(runtime.slots[static_cast<size_t>(active)], static_cast<float>(local), 1.0f);
        runtime.sampler.EndLayer(1.0f);
        runtime.sampler.Apply();
    }
}

bool Timeline::CallEvent(size_t trackIndex, size_t eventIndex, const AnimationEvent& event,
                         Engine::GameObject& target)
{
    // A handler may destroy this timeline, so self is tested before members are read again.
    // Receivers are gathered before the first call because a handler may also change the component
    // list.
    const Ref<Timeline> self(this);
    const uint32_t edits = m_edits;
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& component : target.Components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
            if (behaviour->GetType().FindMethod(event.functionName))
                receivers.emplace_back(behaviour);
    if (receivers.empty())
    {
        const TimelineAsset& asset = *m_asset;
        if (asset.Internal_FirstReport("event " + std::to_string(trackIndex) + "/" +
                                       std::to_string(eventIndex)))
            Log::Warning("Timeline " + asset.Label() + ": track \"" + asset.Tracks()[trackIndex].name +
                         "\", event \"" + event.functionName + "\" at " + std::to_string(event.time) +
                         " s: no behaviour on \"" + target.Name() +
                         "\" has that method; the event does nothing");
        return true;
    }
    for (const Ref<Behaviour>& receiver : receivers)
    {
        if (Behaviour* b = receiver.Get())
            b->Invoke(event.functionName, event.argument);
        if (!self.Get() || m_edits != edits || !IsActiveAndEnabled())
            return false;
    }
    return true;
}

bool Timeline::FireEvents(double from, double to, bool includeFrom)
{
    const TimelineAsset& asset = *m_asset;
    const double duration = asset.Duration();
    const bool loops = asset.GetWrapMode() == TimelineAsset::WrapMode::Loop && duration > 0.0;
    const double eps = Tolerance(to);
    // The start counts just after a start or seek, so an event on the border of two updates fires
    // once.
    auto inRange = [&](double t)
    { return (includeFrom ? t >= from - eps : t > from + eps) && t <= to + eps; };
    // Times run on past the duration here. With duration 2 and an event at 0.5, going from 1.8 to
    // 2.6 covers passes 0 and 1, which give 0.5 and 2.5; only 2.5 is in range.
    int64_t first = loops ? static_cast<int64_t>(std::floor((from - eps) / duration)) : 0;
    const int64_t last = loops ? static_cast<int64_t>(std::floor((to + eps) / duration)) : 0;
    // After a very long step the search begins at pass last - 100, and events of older passes are
    // dropped.
    first = std::max<int64_t>(std::max<int64_t>(first, 0), last - MAX_LOOPS_PER_UPDATE);
    // Events of all tracks in time order; within a time, in track order.
    struct Due
    {
        double time;
        size_t track;
        size_t event;
    };
    std::vector<Due> due;
    for (int64_t k = first; k <= last; ++k)
        for (size_t t = 0; t < asset.Tracks().size() && t < m_tracks.size(); ++t)
        {
            const TimelineAsset::Track& track = asset.Tracks()[t];
            if (track.kind != TimelineAsset::TrackKind::Event || !m_tracks[t].bound)
                continue;
            for (size_t e = 0; e < track.events.size(); ++e)
            {
                const double at = static_cast<double>(k) * duration + track.events[e].time;
                if (inRange(at))
                    due.push_back({at, t, e});
            }
        }
    // Stable, so an event at the end of one pass stays ahead of one at 0 in the next, though their
    // times are equal.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.time < b.time; });
    for (const Due& d : due)
    {
        Engine::GameObject* target = m_tracks[d.track].target.Get();
        if (target && !CallEvent(d.track, d.event, asset.Tracks()[d.track].events[d.event], *target))
            return false;
    }
    return true;
}

void Timeline::Internal_Animate(float deltaTime)
{
    if (m_state != PlayState::Playing || !EnsureBound())
        return;
    const TimelineAsset& asset = *m_asset;
    const double duration = asset.Duration();
    const double from = m_time;
    double to = from + std::max(0.0f, deltaTime);
    const TimelineAsset::WrapMode wrap = asset.GetWrapMode();
    const bool loops = wrap == TimelineAsset::WrapMode::Loop && duration > 0.0;
    if (!loops)
        to = std::min(to, duration);
    const bool entered = m_entered;
    // Cleared before the events, so that a handler's SetTime or Stop can set it again.
    m_entered = false;
    // A handler has taken over: the time it set must stand, and the timeline may be destroyed, so
    // no member is touched.
    if (!FireEvents(from, to, entered))
        return;
    m_time = loops ? std::fmod(to, duration) : to;
    Apply(loops ? m_time : to);
    // The last moment has been applied by now; Stop resets the time but not the pose. Other modes
    // that reach the end without looping stay Playing there.
    if (wrap == TimelineAsset::WrapMode::None && to >= duration)
        Stop();
}
} // namespace Engine
