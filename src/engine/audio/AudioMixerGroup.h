#pragma once
#include "engine/core/Object.h"

#include <cstdint>
#include <string>

namespace Engine
{
class AudioMixer;

// One group of a mixer: sources routed to it are scaled by its volume and its parents' volumes.
class AudioMixerGroup final : public Object
{
    ENGINE_TYPE(Engine::AudioMixerGroup, Engine::Object)

public:
    AudioMixerGroup() = default;

    AudioMixer* Mixer() const { return m_mixer; }
    AudioMixerGroup* Parent() const { return m_parent; }
    // "Master/SFX": the names from the mixer's root group down to this one.
    std::string Path() const;
    // Decibels, clamped to -80 (silence) .. 20; NaN and infinities are refused (ArgumentError).
    float Volume() const { return m_volume; }
    void SetVolume(float decibels);

    // The group's slot in the voice mixer; -1 when the audio system has none to give.
    int32_t Internal_Slot() const { return m_slot; }
    void Internal_Set(AudioMixer* mixer, AudioMixerGroup* parent, int32_t slot)
    {
        m_mixer = mixer, m_parent = parent, m_slot = slot;
    }
    void Internal_SetVolume(float decibels) { m_volume = decibels; }

private:
    AudioMixer* m_mixer = nullptr;
    AudioMixerGroup* m_parent = nullptr;
    int32_t m_slot = -1;
    float m_volume = 0.0f;
};
} // namespace Engine
