// *.timeline.json, the timeline format:
//   {
//     "duration": 6.0,          seconds; without it, the end of the last clip or event
//     "wrapMode": "Hold",       Hold | Loop | None
//     "tracks": [
//       {"type": "animation", "name": "Saw", "path": "Chainsaw",
//        "clips": [{"clip": "Animations/SawIn", "start": 0, "duration": 2, "clipIn": 0, "speed": 1}]},
//       {"type": "event", "name": "Cues", "events": [{"time": 1.5, "method": "StartCut", "int": 1}]},
//       {"type": "activation", "name": "Logo", "path": "Canvas/Logo", "clips": [{"start": 1, "duration": 2}]}
//     ]
//   }
// A track plays on the object its Timeline binds to the track's name, else on the object at "path"
// below the timeline's object ("" or absent: that object itself). A clip slot without "duration" lasts
// its clip's length. A track, slot or event that cannot be used is skipped with a warning; the rest
// of the timeline plays.
#include "engine/animation/TimelineAsset.h"

#include "engine/animation/AnimationJson.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/Resources.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace Engine
{
// A negative length becomes 0. From here on the duration is fixed: m_durationSet makes Grow ignore
// clips and events added later, even ones that end after it. The version goes up so that a holder
// comparing Version() can notice the change.
void TimelineAsset::SetDuration(double seconds)
{
    m_duration = std::max(0.0, seconds);
    m_durationSet = true;
    ++m_version;
}

// Extends the duration to cover a new end time, unless SetDuration has fixed it. It does not
// shrink the duration and leaves the version to its callers, which raise it after their insert.
void TimelineAsset::Grow(double time)
{
    if (!m_durationSet && time > m_duration)
        m_duration = time;
}

// Checked access for AddClip and AddEvent, which call it before changing anything, so a bad index
// throws with the asset untouched. With no tracks the message gives the range as 0..-1. The
// reference points into m_tracks and holds only until the next AddTrack, which may move the
// storage.
TimelineAsset::Track& TimelineAsset::MutableTrack(int32_t track)
{
    if (track < 0 || track >= static_cast<int32_t>(m_tracks.size()))
        throw std::out_of_range("TimelineAsset " + Label() + ": track index " + std::to_string(track) +
                                " is outside 0.." +
                                std::to_string(static_cast<int32_t>(m_tracks.size()) - 1));
    return m_tracks[static_cast<size_t>(track)];
}

// Returns the index that AddClip and AddEvent expect. Tracks are only appended, so an index handed
// out earlier keeps naming the same track. Names are not checked for duplicates.
int32_t TimelineAsset::AddTrack(std::string name, TrackKind kind, std::string path)
{
    Track track;
    track.name = std::move(name);
    track.kind = kind;
    track.path = std::move(path);
    m_tracks.push_back(std::move(track));
    ++m_version;
    return static_cast<int32_t>(m_tracks.size()) - 1;
}

void TimelineAsset::AddClip(int32_t track, ClipSlot slot)
{
    Track& t = MutableTrack(track);
    // The end is read here, before the slot is moved into the list below. A slot at 1 lasting 2
    // seconds grows an unset duration to at least 3.
    Grow(slot.start + slot.duration);
    // upper_bound finds the first slot that starts later, so slots with equal starts stay in the
    // order they were added. With starts 0, 2 and 5, a new slot at 2 goes in at index 2, behind
    // the existing one.
    const auto at = std::upper_bound(t.clips.begin(), t.clips.end(), slot.start,
                                     [](double s, const ClipSlot& c) { return s < c.start; });
    t.clips.insert(at, std::move(slot));
    ++m_version;
}

void TimelineAsset::AddEvent(int32_t track, AnimationEvent event)
{
    Track& t = MutableTrack(track);
    Grow(event.time);
    // Same rule as for clips: events at the same time keep the order in which they were added,
    // which for a loaded file is their order in the list.
    const auto at = std::upper_bound(t.events.begin(), t.events.end(), event.time,
                                     [](float s, const AnimationEvent& e) { return s < e.time; });
    t.events.insert(at, std::move(event));
    ++m_version;
}

// The name used in messages: the quoted resource path when Resources knows one, otherwise the
// quoted object name, as for a timeline built in code.
std::string TimelineAsset::Label() const
{
    if (const std::optional<std::string> path = Resources::PathOf(*this))
        return "\"" + *path + "\"";
    return "\"" + Name() + "\"";
}

// Remembers each key for the life of the asset, so a second report of the same key returns false.
// It can be const because m_reported is mutable: reporting changes neither the content nor the
// version.
bool TimelineAsset::Internal_FirstReport(const std::string& key) const
{
    if (std::find(m_reported.begin(), m_reported.end(), key) != m_reported.end())
        return false;
    m_reported.push_back(key);
    return true;
}

namespace
{
using Detail::AnimationAssetWarning;
using Detail::NumberOr;
using Detail::StringOf;

// Reads one track's "clips" list. needsClip is true for animation tracks, where an entry without a
// loadable clip is dropped; activation tracks need only the times. Each problem costs at most its
// own entry, except a value that is not a list, which leaves the track empty.
void LoadSlots(TimelineAsset& timeline, int32_t track, const nlohmann::json& clips, bool needsClip,
               const std::string& label, const std::string& trackItem)
{
    if (!clips.is_array())
    {
        AnimationAssetWarning(label, trackItem, "\"clips\" is not a list; the track is empty");
        return;
    }
    for (size_t i = 0; i < clips.size(); ++i)
    {
        const nlohmann::json& entry = clips[i];
        const std::string item = trackItem + ", clip " + std::to_string(i);
        if (!entry.is_object())
        {
            AnimationAssetWarning(label, item, "is not an object; it is skipped");
            continue;
        }
        TimelineAsset::ClipSlot slot;
        if (needsClip)
        {
            const std::optional<std::string> path = StringOf(entry, "clip");
            try
            {
                if (path)
                    slot.clip = Resources::Load<AnimationClip>(*path);
            }
            catch (const AssetError& e)
            {
                // Caught here so that one broken clip does not abort the whole timeline. slot.clip
                // stays empty, and the check below then skips the entry.
                AnimationAssetWarning(label, item, std::string("its clip is broken (") + e.what() + ")");
            }
            if (!slot.clip)
            {
                AnimationAssetWarning(label, item,
                                      (path ? "names clip \"" + *path + "\", which is not found"
                                            : std::string("names no \"clip\"")) +
                                          "; it is skipped");
                continue;
            }
        }
        slot.start = NumberOr(entry, "start", 0.0f, label, item);
        // An activation slot has no clip to take a length from, so without a "duration" it gets
        // length 0. A negative duration in the file is raised to 0 as well.
        const float fallback = slot.clip ? slot.clip->Length() : 0.0f;
        slot.duration = std::max(0.0f, NumberOr(entry, "duration", fallback, label, item));
        slot.clipIn = NumberOr(entry, "clipIn", 0.0f, label, item);
        slot.speed = NumberOr(entry, "speed", 1.0f, label, item);
        timeline.AddClip(track, std::move(slot));
    }
}

// Builds the asset from its file. Only a top level that is not an object is thrown from here as an
// AssetError; problems further in are warned about and passed over. The tracks are read before
// "duration", so their ends have already grown the duration by the time the file's own value is
// considered.
std::unique_ptr<Object> LoadTimeline(const AssetRequest& request)
{
    const nlohmann::json file = ObjectFile::ParseFile(request.file, request.label);
    const std::string& label = request.label;
    if (!file.is_object())
        throw AssetError(label + ": expected an object with \"tracks\"");
    auto timeline = std::make_unique<TimelineAsset>();
    // A file without a string "wrapMode" gets no warning and keeps the asset's default, Hold.
    if (const std::optional<std::string> wrap = StringOf(file, "wrapMode"))
    {
        if (*wrap == "Hold")
            timeline->SetWrapMode(TimelineAsset::WrapMode::Hold);
        else if (*wrap == "Loop")
            timeline->SetWrapMode(TimelineAsset::WrapMode::Loop);
        else if (*wrap == "None")
            timeline->SetWrapMode(TimelineAsset::WrapMode::None);
        else
            AnimationAssetWarning(label, "\"wrapMode\"",
                                  "\"" + *wrap + "\" is not Hold, Loop or None; Hold is used");
    }
    auto tracks = file.find("tracks");
    if (tracks == file.end() || !tracks->is_array())
        AnimationAssetWarning(label, "\"tracks\"", "is missing or not a list; the timeline plays nothing");
    else
        for (size_t i = 0; i < tracks->size(); ++i)
        {
            const nlohmann::json& entry = (*tracks)[i];
            // Messages count positions in the file, which can differ from the asset's indices: if
            // track 0 is skipped, the file's track 1 becomes index 0. That is why the value
            // AddTrack returns is used for filling the track, not i.
            std::string item = "track " + std::to_string(i);
            if (!entry.is_object())
            {
                AnimationAssetWarning(label, item, "is not an object; it is skipped");
                continue;
            }
            const std::string name = StringOf(entry, "name").value_or("Track " + std::to_string(i));
            item += " (\"" + name + "\")";
            const std::string type = StringOf(entry, "type").value_or("");
            TimelineAsset::TrackKind kind;
            if (type == "animation")
                kind = TimelineAsset::TrackKind::Animation;
            else if (type == "event")
                kind = TimelineAsset::TrackKind::Event;
            else if (type == "activation")
                kind = TimelineAsset::TrackKind::Activation;
            else
            {
                AnimationAssetWarning(label, item,
                                      "\"type\" \"" + type +
                                          "\" is not animation, event or activation; it is skipped");
                continue;
            }
            // Added only once the type is known, so a skipped entry leaves no empty track behind.
            // The track itself stays even if its clips or events all turn out unusable.
            const int32_t track = timeline->AddTrack(name, kind, StringOf(entry, "path").value_or(""));
            if (kind == TimelineAsset::TrackKind::Event)
            {
                auto events = entry.find("events");
                if (events == entry.end() || !events->is_array())
                    AnimationAssetWarning(label, item, "has no \"events\" list; the track is empty");
                else
                    for (size_t e = 0; e < events->size(); ++e)
                        if (std::optional<AnimationEvent> event = Detail::ParseAnimationEvent(
                                (*events)[e], label, item + ", event " + std::to_string(e)))
                            timeline->AddEvent(track, std::move(*event));
            }
            else if (auto clips = entry.find("clips"); clips != entry.end())
                LoadSlots(*timeline, track, *clips, kind == TimelineAsset::TrackKind::Animation, label, item);
        }
    // Applied last, and it replaces what the tracks grew to: with a clip ending at 8 and a
    // "duration" of 6, the timeline lasts 6 seconds. A negative or non-numeric value is refused,
    // so the grown length stays.
    if (auto duration = file.find("duration"); duration != file.end())
    {
        if (duration->is_number() && duration->get<double>() >= 0.0)
            timeline->SetDuration(duration->get<double>());
        else
            AnimationAssetWarning(label, "\"duration\"",
                                  "is not a number of seconds; the end of the last clip is used");
    }
    return timeline;
}
} // namespace

void TimelineAsset::RegisterLoader()
{
    // Lives as long as the program, so calls after the first return without registering the loader
    // again.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Resources::RegisterLoader("timeline.json", TimelineAsset::StaticType(), LoadTimeline);
}
} // namespace Engine
