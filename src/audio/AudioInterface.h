/*
 * Holds the designer's choice of mixer, snapshots and sound list and hands it to the audio manager
 * through the IDelegate getters. The manager reads the mixer once, in Initialise, but asks for
 * snapshots and the sound list each time it needs them.
 */
#pragma once
#include "audio/AudioManager.h"
#include "audio/AudioSoundList.h"
#include "engine/assets/DataAsset.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerSnapshot.h"

namespace PXAudio::Interface
{
// The designer asset that tells the audio manager which mixer, snapshots and sound list the game uses.
class AudioInterface : public Engine::DataAsset, public PXAudio::AudioManager::IDelegate
{
    ENGINE_TYPE(PXAudio::Interface::AudioInterface, Engine::DataAsset)

public:
    Engine::Ref<Engine::AudioMixer> GetAudioMixer() const override { return m_audioMixer; }
    Engine::Ref<Engine::AudioMixerSnapshot> GetAllSnapshot() const override { return m_allSnapshot; }
    Engine::Ref<Engine::AudioMixerSnapshot> GetNoneSnapshot() const override { return m_noneSnapshot; }
    Engine::Ref<Engine::AudioMixerSnapshot> GetMusicSnapshot() const override { return m_musicSnapshot; }
    Engine::Ref<Engine::AudioMixerSnapshot> GetSFXSnapshot() const override { return m_sfxSnapshot; }
    Engine::Ref<PXAudio::AudioSoundList> GetAudioSoundList() const override { return m_audioSoundList; }

private:
    // Without a mixer the manager builds no channels, and Play falls back to a temporary source at
    // the world origin.
    Engine::Ref<Engine::AudioMixer> m_audioMixer;            // designer-set
    // A snapshot left unset here makes its switch setting leave the mixer as it is.
    Engine::Ref<Engine::AudioMixerSnapshot> m_allSnapshot;   // designer-set
    Engine::Ref<Engine::AudioMixerSnapshot> m_noneSnapshot;  // designer-set
    Engine::Ref<Engine::AudioMixerSnapshot> m_musicSnapshot; // designer-set
    Engine::Ref<Engine::AudioMixerSnapshot> m_sfxSnapshot;   // designer-set
    Engine::Ref<PXAudio::AudioSoundList> m_audioSoundList;   // designer-set
    ENGINE_FIELDS(m_audioMixer, m_allSnapshot, m_noneSnapshot, m_musicSnapshot, m_sfxSnapshot,
                  m_audioSoundList)
};
} // namespace PXAudio::Interface
