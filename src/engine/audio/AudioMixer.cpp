/*
 * Keeps a tree of volume groups in decibels and turns it into linear gains for the audio thread.
 * Parse builds the groups and snapshots from JSON and applies the starting snapshot. After that,
 * volumes change through SetVolume, or through a snapshot transition that Internal_Advance moves
 * forward step by step. These paths end in SendGains, which multiplies gains up the parent chain
 * and sends a command for a group only when its result has changed. A mixer registers with the
 * audio system when constructed and stops sending once detached.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/assets/AssetError.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Checks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine
{
namespace
{
// The floor counts as true silence: DecibelsToGain gives 0 at -80 dB, where the formula would give
// 0.0001. The ceiling of 20 dB is a gain of 10.
constexpr float SILENT_DB = -80.0f;
constexpr float MAX_DB = 20.0f;
} // namespace

float Audio::DecibelsToGain(float decibels)
{
    if (decibels <= SILENT_DB)
        return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

// Puts parent names in front while walking up, so "UI" under "SFX" under "Master" gives
// "Master/SFX/UI".
std::string AudioMixerGroup::Path() const
{
    std::string path = Name();
    for (const AudioMixerGroup* g = m_parent; g; g = g->m_parent)
        path = g->Name() + "/" + path;
    return path;
}

void AudioMixerGroup::SetVolume(float decibels)
{
    // During a transition this value lasts only until the next Internal_Advance, which writes the
    // volume of every group.
    m_volume = std::clamp(Checks::Finite(decibels, "AudioMixerGroup.volume"), SILENT_DB, MAX_DB);
    if (m_mixer)
        m_mixer->Internal_GroupVolumeChanged();
}

void AudioMixerSnapshot::TransitionTo(float seconds)
{
    Checks::Finite(seconds, "AudioMixerSnapshot.TransitionTo seconds");
    if (m_mixer)
        m_mixer->Internal_TransitionTo(*this, seconds);
}

// m_volumes runs parallel to the mixer's group list, so the index of the name is the index of the
// volume. An unknown name throws, and so does a snapshot without a mixer.
float AudioMixerSnapshot::Volume(std::string_view groupName) const
{
    if (m_mixer)
        for (size_t i = 0; i < m_mixer->Groups().size(); ++i)
            if (m_mixer->Groups()[i]->Name() == groupName)
                return m_volumes[i];
    throw std::out_of_range("AudioMixerSnapshot \"" + Name() + "\": no group \"" + std::string(groupName) +
                            "\"");
}

AudioMixer::AudioMixer() : m_system(&Audio::AudioSystem::Get())
{
    m_system->AddMixer(*this);
}

AudioMixer::~AudioMixer()
{
    if (m_system)
    {
        // Slots are handed back while the groups still exist; a detached mixer skips this and
        // leaves the system alone.
        for (const auto& group : m_groups)
            m_system->ReleaseGroup(group->Internal_Slot());
        m_system->RemoveMixer(*this);
    }
}

void AudioMixer::Internal_Detach()
{
    // From here on volumes can still be set and read, but SendGains returns at once.
    m_system = nullptr;
}

std::unique_ptr<AudioMixer> AudioMixer::Parse(std::string_view text, const std::string& label)
{
    using nlohmann::json;
    json file;
    try
    {
        file = json::parse(text);
    }
    catch (const json::parse_error& e)
    {
        throw AssetError(label + ": not valid JSON (" + e.what() + ")");
    }
    // Throws on every call, so the code after each check can rely on the condition holding.
    auto fail = [&](const std::string& problem) { throw AssetError(label + ": " + problem); };
    if (!file.is_object())
        fail("expected a JSON object with \"groups\" and \"snapshots\"");
    const json groups = file.value("groups", json());
    if (!groups.is_array() || groups.empty())
        fail("\"groups\" must be a non-empty list");

    // If a later check fails, the mixer is destroyed during unwinding, and its destructor releases
    // the slots of the groups added so far.
    auto mixer = std::make_unique<AudioMixer>();
    for (size_t i = 0; i < groups.size(); ++i)
    {
        const json& g = groups[i];
        const std::string where = "group " + std::to_string(i);
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string() ||
            g["name"].get<std::string>().empty())
            fail(where + " needs a \"name\"");
        const std::string name = g["name"].get<std::string>();
        // Names must be unique because snapshots and parents refer to groups by name and FindGroup
        // returns the first match.
        if (mixer->FindGroup(name))
            fail("group \"" + name + "\" is listed twice");
        AudioMixerGroup* parent = nullptr;
        if (g.contains("parent") && !g["parent"].is_null())
        {
            if (i == 0)
                fail("the first group \"" + name + "\" is the root and cannot have a parent");
            if (!g["parent"].is_string())
                fail("group \"" + name + "\": \"parent\" must be a group name");
            // A parent must already be in the list, which rules out cycles; the loops in Path and
            // EffectiveGain depend on that to end.
            parent = mixer->FindGroup(g["parent"].get<std::string>()).Get();
            if (!parent)
                fail("group \"" + name + "\": parent \"" + g["parent"].get<std::string>() +
                     "\" is not a group listed before it");
        }
        else if (i > 0)
            parent = mixer->m_groups.front().get();
        float volume = 0.0f;
        if (g.contains("volume"))
        {
            if (!g["volume"].is_number())
                fail("group \"" + name + "\": \"volume\" must be a number of decibels");
            volume = g["volume"].get<float>();
        }
        auto group = std::make_unique<AudioMixerGroup>();
        group->SetName(name);
        group->Internal_Set(mixer.get(), parent, mixer->m_system->AllocateGroup());
        group->Internal_SetVolume(std::clamp(volume, SILENT_DB, MAX_DB));
        mixer->m_groups.push_back(std::move(group));
    }

    const json snapshots = file.value("snapshots", json::array());
    if (!snapshots.is_array())
        fail("\"snapshots\" must be a list");
    for (size_t i = 0; i < snapshots.size(); ++i)
    {
        const json& s = snapshots[i];
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            s["name"].get<std::string>().empty())
            fail("snapshot " + std::to_string(i) + " needs a \"name\"");
        const std::string name = s["name"].get<std::string>();
        if (mixer->FindSnapshot(name))
            fail("snapshot \"" + name + "\" is listed twice");
        // One entry per group, in group order. Groups the snapshot does not name get 0 dB, not
        // their own "volume": with Master, Music and SFX, {"Music": -80} becomes {0, -80, 0}.
        std::vector<float> volumes(mixer->m_groups.size(), 0.0f);
        const json values = s.value("volumes", json::object());
        if (!values.is_object())
            fail("snapshot \"" + name + "\": \"volumes\" must map group names to decibels");
        for (auto it = values.begin(); it != values.end(); ++it)
        {
            Ref<AudioMixerGroup> group = mixer->FindGroup(it.key());
            if (!group)
                fail("snapshot \"" + name + "\" names \"" + it.key() + "\", which is not a group");
            if (!it.value().is_number())
                fail("snapshot \"" + name + "\": the volume of \"" + it.key() + "\" must be a number");
            volumes[mixer->IndexOf(*group)] = std::clamp(it.value().get<float>(), SILENT_DB, MAX_DB);
        }
        auto snapshot = std::make_unique<AudioMixerSnapshot>();
        snapshot->SetName(name);
        snapshot->Internal_Set(mixer.get(), std::move(volumes));
        mixer->m_snapshots.push_back(std::move(snapshot));
    }

    // No gain is negative, so -1 differs from any real value and makes the first SendGains send
    // every group that has a slot. It must be set before the start snapshot is applied, as that
    // already sends.
    mixer->m_sentGains.assign(mixer->m_groups.size(), -1.0f);
    Ref<AudioMixerSnapshot> start;
    if (file.contains("startSnapshot"))
    {
        if (!file["startSnapshot"].is_string())
            fail("\"startSnapshot\" must be a snapshot name");
        start = mixer->FindSnapshot(file["startSnapshot"].get<std::string>());
        if (!start)
            fail("\"startSnapshot\" names \"" + file["startSnapshot"].get<std::string>() +
                 "\", which is not a snapshot");
    }
    else if (!mixer->m_snapshots.empty())
        start = mixer->m_snapshots.front().get();
    // The starting snapshot overwrites the volumes read from "groups", so those are heard at the
    // start only when the file has no snapshots.
    if (start)
        start->TransitionTo(0.0f);
    else
        mixer->SendGains(true);
    return mixer;
}

size_t AudioMixer::IndexOf(const AudioMixerGroup& group) const
{
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].get() == &group)
            return i;
    throw std::out_of_range("AudioMixer \"" + Name() + "\": the group \"" + group.Name() +
                            "\" is not its own");
}

std::vector<Ref<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const
{
    std::vector<Ref<AudioMixerGroup>> out;
    // Matches any part of the full path, so "SFX" finds "Master/SFX" and the groups below it; an
    // empty text finds all groups.
    for (const auto& group : m_groups)
        if (subPath.empty() || group->Path().find(subPath) != std::string::npos)
            out.emplace_back(group.get());
    return out;
}

Ref<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const
{
    for (const auto& group : m_groups)
        if (group->Name() == name)
            return group.get();
    return {};
}

Ref<AudioMixerSnapshot> AudioMixer::FindSnapshot(std::string_view name) const
{
    for (const auto& snapshot : m_snapshots)
        if (snapshot->Name() == name)
            return snapshot.get();
    return {};
}

// Multiplying gains equals adding decibels: -6 dB under a -6 dB parent gives about 0.5 * 0.5 =
// 0.25, or -12 dB. A silent ancestor makes the result 0.
float AudioMixer::EffectiveGain(const AudioMixerGroup& group) const
{
    float gain = 1.0f;
    for (const AudioMixerGroup* g = &group; g; g = g->Parent())
        gain *= Audio::DecibelsToGain(g->Volume());
    return gain;
}

void AudioMixer::SendGains(bool jump)
{
    if (!m_system)
        return;
    // Every group is checked, because a change to one also alters the groups below it. Comparing
    // with the last gain sent keeps unchanged groups out of the command queue.
    for (size_t i = 0; i < m_groups.size(); ++i)
    {
        const int32_t slot = m_groups[i]->Internal_Slot();
        const float gain = EffectiveGain(*m_groups[i]);
        if (slot < 0 || gain == m_sentGains[i])
            continue;
        m_sentGains[i] = gain;
        Audio::AudioCommand command;
        command.type = Audio::AudioCommand::Type::SetGroupGain;
        command.group = slot;
        command.value = gain;
        command.flag = jump;
        m_system->Send(command);
    }
}

void AudioMixer::Internal_TransitionTo(const AudioMixerSnapshot& snapshot, float seconds)
{
    m_current = const_cast<AudioMixerSnapshot*>(&snapshot);
    const std::vector<float>& target = snapshot.Internal_Volumes();
    if (seconds <= 0.0f)
    {
        // Length 0 means no transition is running, so an immediate change also cancels a glide in
        // progress.
        m_transitionLength = 0.0f;
        for (size_t i = 0; i < m_groups.size(); ++i)
            m_groups[i]->Internal_SetVolume(target[i]);
        SendGains(true);
        return;
    }
    m_transitionFrom.resize(m_groups.size());
    // Starts from the present volumes, even halfway through another glide, so switching snapshots
    // causes no step. Nothing is sent until Internal_Advance runs.
    for (size_t i = 0; i < m_groups.size(); ++i)
        m_transitionFrom[i] = m_groups[i]->Volume();
    m_transitionTo = target;
    m_transitionLength = seconds;
    m_transitionElapsed = 0.0f;
}

void AudioMixer::Internal_GroupVolumeChanged()
{
    SendGains(false);
}

void AudioMixer::Internal_Advance(float seconds)
{
    if (m_transitionLength <= 0.0f)
        return;
    m_transitionElapsed += seconds;
    const float t = std::min(1.0f, m_transitionElapsed / m_transitionLength);
    // Glides run in linear gain: a fade from silence is heard at once, not only in its last part, as a
    // glide in decibels would be.
    for (size_t i = 0; i < m_groups.size(); ++i)
    {
        // From -80 dB to 0 dB over 2 s, after 0.5 s: t = 0.25, the gain is 0 + (1 - 0) * 0.25 =
        // 0.25, and the stored volume is about -12 dB.
        const float from = Audio::DecibelsToGain(m_transitionFrom[i]);
        const float to = Audio::DecibelsToGain(m_transitionTo[i]);
        const float gain = from + (to - from) * t;
        // Zero has no finite logarithm, so it maps straight to the floor, and tiny gains are held
        // there too.
        m_groups[i]->Internal_SetVolume(gain > 0.0f ? std::max(SILENT_DB, 20.0f * std::log10(gain))
                                                    : SILENT_DB);
    }
    if (t >= 1.0f)
    {
        // Sets the exact targets at the end, so no rounding from the trip through gain and back
        // remains in the volumes.
        for (size_t i = 0; i < m_groups.size(); ++i)
            m_groups[i]->Internal_SetVolume(m_transitionTo[i]);
        m_transitionLength = 0.0f;
    }
    SendGains(false);
}
} // namespace Engine
