#pragma once
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>

namespace PXAudio
{
struct AudioClipReference;
class AudioSoundList;
} // namespace PXAudio

namespace PXCore
{
// What the facade asks of the audio service. The audio manager implements it, so the core reaches
// audio without depending on the audio folder.
class IAudioService
{
public:
    virtual ~IAudioService() = default;

    virtual void Play(const PXAudio::AudioClipReference& clipRef, int32_t channel, uint64_t delay, bool force,
                      bool looping, std::function<void()> callback, float pitch) = 0;
    virtual void PlayOneShot(const PXAudio::AudioClipReference& clip, int32_t channel, float volume,
                             float pitch) = 0;
    // The sound list's positive or negative button click on the effects channel; nothing without a
    // sound list.
    virtual void PlayButtonClick(bool positive) = 0;
    virtual void Stop(int32_t channel) = 0;
    virtual void SetChannelVolumeInTime(int32_t channel, float volume, float time) = 0;
    virtual bool MusicEnabled() const = 0;
    virtual bool SFXEnabled() const = 0;
    virtual void SetMusicEnabled(bool enabled) = 0;
    virtual void SetSFXEnabled(bool enabled) = 0;
    virtual Engine::Ref<PXAudio::AudioSoundList> AudioSoundList() const = 0;
};
} // namespace PXCore
