#pragma once
#include "engine/core/Object.h"

#include <string_view>
#include <vector>

namespace Engine
{
class AudioMixer;

// A stored set of group volumes of one mixer.
class AudioMixerSnapshot final : public Object
{
    ENGINE_TYPE(Engine::AudioMixerSnapshot, Engine::Object)

public:
    AudioMixerSnapshot() = default;

    AudioMixer* Mixer() const { return m_mixer; }
    // Glides the mixer's group volumes to this snapshot's over `seconds` of real time; 0 or less
    // switches at once (before any sound of this frame is mixed).
    void TransitionTo(float seconds);
    // The volume this snapshot gives the group, in decibels; throws std::out_of_range for a name the
    // mixer does not have.
    float Volume(std::string_view groupName) const;

    // Decibels per group, in the mixer's group order.
    const std::vector<float>& Internal_Volumes() const { return m_volumes; }
    void Internal_Set(AudioMixer* mixer, std::vector<float> volumes)
    {
        m_mixer = mixer;
        m_volumes = std::move(volumes);
    }

private:
    AudioMixer* m_mixer = nullptr;
    std::vector<float> m_volumes;
};
} // namespace Engine
