#pragma once
#include "core/AudioService.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>

namespace PXCore
{
// The facade's access to audio. The manager is a plain object owned by the start-up for the whole app
// run, so it is held as a plain pointer, through the service interface the audio manager implements.
// Every operation throws Engine::NullReferenceError when there is no manager.
class AudioAccess
{
public:
    explicit AudioAccess(IAudioService* audioManager) : m_audioManager(audioManager) {}
    IAudioService* GetAudioManager() const { return m_audioManager; }

    // AudioManager::Play with the arguments in this order. Channel 2 is the effects channel, 1 music.
    void PlaySFX(const PXAudio::AudioClipReference& clipRef, uint64_t delay = 0, bool force = true,
                 bool looping = false, std::function<void()> callback = {}, int32_t channel = 2,
                 float pitch = 1.0f);
    void PlayMusic(const PXAudio::AudioClipReference& clipRef, uint64_t delay = 0, bool force = true,
                   bool looping = true, std::function<void()> callback = {}, int32_t channel = 1,
                   float pitch = 1.0f);
    void PlayOneShotSFX(const PXAudio::AudioClipReference& clip, float volume = 1.0f, int32_t channel = 2,
                        float pitch = 1.0f);
    // At once (AudioManager::SetChannelVolumeInTime with time 0).
    void SetChannelVolume(int32_t channel, float volume);
    void SetChannelVolumeInTime(int32_t channel, float volume, float time);
    void Stop(int32_t channel);
    // The sound list's positive or negative button click on the effects channel.
    void PlayButtonClick(bool positive);
    bool SFXEnabled() const;
    void SetSFXEnabled(bool enabled);
    bool MusicEnabled() const;
    void SetMusicEnabled(bool enabled);
    Engine::Ref<PXAudio::AudioSoundList> AudioSoundList() const;

private:
    IAudioService& Manager(const char* operation) const;

    IAudioService* m_audioManager = nullptr;
};
} // namespace PXCore
