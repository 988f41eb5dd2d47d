#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
// A sequence of tracks for a Timeline to play: animation tracks (clips placed at times on one bound
// object), event tracks (calls at times on the bound object's behaviours) and activation tracks (the
// bound object is active only inside its clips). Asset files are *.timeline.json (see
// TimelineAsset.cpp for the format).
class TimelineAsset : public Object
{
    ENGINE_TYPE(Engine::TimelineAsset, Engine::Object)

public:
    // What a timeline does when it reaches its end.
    enum class WrapMode
    {
        Hold, // stays on the last moment, still playing
        Loop, // starts again
        None, // stops and goes back to the start
    };
    enum class TrackKind
    {
        Animation,
        Event,
        Activation,
    };
    struct ClipSlot
    {
        Ref<AnimationClip> clip; // none on activation tracks
        double start = 0.0;
        double duration = 0.0;
        double clipIn = 0.0; // clip time at the slot's start
        float speed = 1.0f;
    };
    struct Track
    {
        std::string name;
        TrackKind kind = TrackKind::Animation;
        // The bound object below the timeline's object when no binding names the track; "" is the
        // timeline's own object.
        std::string path;
        std::vector<ClipSlot> clips;        // in start order
        std::vector<AnimationEvent> events; // in time order
    };

    double Duration() const { return m_duration; }
    void SetDuration(double seconds);
    WrapMode GetWrapMode() const { return m_wrapMode; }
    void SetWrapMode(WrapMode mode) { m_wrapMode = mode; }
    const std::vector<Track>& Tracks() const { return m_tracks; }

    int32_t AddTrack(std::string name, TrackKind kind, std::string path = {});
    // Slots and events keep their track in time order; the duration grows to cover them unless set.
    void AddClip(int32_t track, ClipSlot slot);
    void AddEvent(int32_t track, AnimationEvent event);

    uint32_t Version() const { return m_version; }
    std::string Label() const;
    // Warns once per item of the asset: true the first time for `key`.
    bool Internal_FirstReport(const std::string& key) const;

    // Adds the *.timeline.json loader to Resources (idempotent; RegisterEngineTypes calls it).
    static void RegisterLoader();

private:
    Track& MutableTrack(int32_t track);
    void Grow(double time);

    double m_duration = 0.0;
    bool m_durationSet = false;
    WrapMode m_wrapMode = WrapMode::Hold;
    std::vector<Track> m_tracks;
    uint32_t m_version = 1;
    mutable std::vector<std::string> m_reported;
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::TimelineAsset::WrapMode, "Hold", "Loop", "None")
