#pragma once
#include "audio/AudioClipReference.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>

namespace PXAudio
{
class AudioManager;
class AudioSoundList;
} // namespace PXAudio

namespace PXCore
{
// The facade's access to audio. The manager is a plain object owned by the start-up behaviour for
// the whole app run, so it is held as a plain pointer. Every operation throws
// Engine::NullReferenceError when there is no manager.
class AudioAccess
{
public:
    explicit AudioAccess(PXAudio::AudioManager* audioManager) : m_audioManager(audioManager) {}
    PXAudio::AudioManager* GetAudioManager() const { return m_audioManager; }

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
    bool SFXEnabled() const;
    void SetSFXEnabled(bool enabled);
    bool MusicEnabled() const;
    void SetMusicEnabled(bool enabled);
    Engine::Ref<PXAudio::AudioSoundList> AudioSoundList() const;

private:
    PXAudio::AudioManager& Manager(const char* operation) const;

    PXAudio::AudioManager* m_audioManager = nullptr;
};
} // namespace PXCore
