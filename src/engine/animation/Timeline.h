#pragma once
#include "engine/animation/AnimationSampler.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class GameObject;
class TimelineAsset;
struct AnimationEvent;

// Names the object a track of the timeline plays on.
struct TimelineBinding
{
    ENGINE_RECORD(Engine::TimelineBinding)

public:
    std::string track;
    Ref<Engine::GameObject> target;
    ENGINE_FIELDS(track, target)
};

// The director of a TimelineAsset: plays its tracks on bound objects following the scaled time
// (animation phase of the frame loop). Events on the way fire once each as the time passes them.
class Timeline : public Behaviour
{
    ENGINE_TYPE(Engine::Timeline, Engine::Behaviour)

public:
    enum class PlayState
    {
        Stopped,
        Paused,
        Playing,
    };

    Timeline();
    ~Timeline() override;

    Ref<TimelineAsset> Asset() const { return m_asset; }
    // A new asset stops the one playing.
    void SetAsset(Ref<TimelineAsset> asset);
    // The object a track plays on, over its path in the asset; none removes the binding.
    void SetGenericBinding(std::string_view track, Ref<Engine::GameObject> target);

    // From the start after Stop, from where it was after Pause.
    void Play();
    void Pause();
    // Back to the start; the objects keep what the tracks last gave them.
    void Stop();
    PlayState State() const { return m_state; }
    bool IsPlaying() const { return m_state == PlayState::Playing; }

    double Time() const { return m_time; }
    // Moves the play head without firing the events between; Evaluate() shows the new time at once.
    void SetTime(double seconds);
    double Duration() const;
    // Applies every track at the current time (no events).
    void Evaluate();

    // Sent when a timeline that does not hold or loop reaches its end, and by Stop().
    Event<> Stopped;

    void Internal_Animate(float deltaTime);
    int32_t m_systemSlot = -1;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct TrackRuntime
    {
        Ref<Engine::GameObject> target;
        AnimationSampler sampler;
        std::vector<int32_t> slots; // per clip slot
        bool bound = false;
    };

    void Bind();
    bool EnsureBound();
    void Apply(double time);
    // False when a handler stopped, paused, moved or replaced the timeline.
    bool FireEvents(double from, double to, bool includeFrom);
    bool CallEvent(size_t trackIndex, size_t eventIndex, const AnimationEvent& event,
                   Engine::GameObject& target);

    Ref<TimelineAsset> m_asset;              // designer-set
    bool m_playOnAwake = true;               // designer-set
    std::vector<TimelineBinding> m_bindings; // designer-set
    PlayState m_state = PlayState::Stopped;
    double m_time = 0.0;
    bool m_entered = true; // events at the play head's start time count
    uint32_t m_edits = 0;  // grows whenever code moves the play head or changes the asset
    Ref<TimelineAsset> m_boundFor;
    uint32_t m_boundVersion = 0;
    std::vector<TrackRuntime> m_tracks;
    ENGINE_FIELDS(m_asset, m_playOnAwake, m_bindings)
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::Timeline::PlayState, "Stopped", "Paused", "Playing")
