#pragma once
// How asset files name the parts of a mixer: {"asset": "Audio/GameMixer", "group": "SFX"} for a group,
// {"asset": "Audio/GameMixer", "snapshot": "all"} for a snapshot. Heavy (nlohmann/json.hpp): include it
// only in the registration .cpp of a type with such a field, before registering it.
#include "engine/assets/FieldCodecs.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/core/Ref.h"

namespace Engine
{
template <> struct FieldCodec<Ref<AudioMixerGroup>>
{
    static constexpr bool custom = true;
    static void Load(const nlohmann::json& value, Ref<AudioMixerGroup>& out, const FieldLoader& at,
                     const std::string& field);
    static void Copy(const Ref<AudioMixerGroup>& from, Ref<AudioMixerGroup>& to, FieldCopier&) { to = from; }
    static nlohmann::json Write(const Ref<AudioMixerGroup>& value, FieldWriter& writer);
};

template <> struct FieldCodec<Ref<AudioMixerSnapshot>>
{
    static constexpr bool custom = true;
    static void Load(const nlohmann::json& value, Ref<AudioMixerSnapshot>& out, const FieldLoader& at,
                     const std::string& field);
    static void Copy(const Ref<AudioMixerSnapshot>& from, Ref<AudioMixerSnapshot>& to, FieldCopier&)
    {
        to = from;
    }
    static nlohmann::json Write(const Ref<AudioMixerSnapshot>& value, FieldWriter& writer);
};
} // namespace Engine
