/*
 * Forwards the facade's audio calls to the audio service. Each forwarded call fetches the service
 * through Manager, which turns a null pointer into an exception naming the operation. The pointer
 * is the only state kept here.
 */
#include "core/AudioAccess.h"

#include "engine/core/Errors.h"

#include <string>

namespace PXCore
{
// The operation name serves only the exception text. To test for a manager without a throw, use
// GetAudioManager().
IAudioService& AudioAccess::Manager(const char* operation) const
{
    if (!m_audioManager)
        throw Engine::NullReferenceError(std::string("AudioAccess.") + operation +
                                         ": there is no audio manager");
    return *m_audioManager;
}

void AudioAccess::PlaySFX(const PXAudio::AudioClipReference& clipRef, uint64_t delay, bool force,
                          bool looping, std::function<void()> callback, int32_t channel, float pitch)
{
    // The service takes the channel second, the facade near the end. The callback is a by-value
    // parameter not used again, so it is moved on.
    Manager("PlaySFX").Play(clipRef, channel, delay, force, looping, std::move(callback), pitch);
}

void AudioAccess::PlayMusic(const PXAudio::AudioClipReference& clipRef, uint64_t delay, bool force,
                            bool looping, std::function<void()> callback, int32_t channel, float pitch)
{
    // The same service call as PlaySFX; the two differ only in their default arguments, here
    // looping on channel 1.
    Manager("PlayMusic").Play(clipRef, channel, delay, force, looping, std::move(callback), pitch);
}

void AudioAccess::PlayOneShotSFX(const PXAudio::AudioClipReference& clip, float volume, int32_t channel,
                                 float pitch)
{
    // Channel and volume change places here. Both are numbers, so a mixed-up order would still
    // compile.
    Manager("PlayOneShotSFX").PlayOneShot(clip, channel, volume, pitch);
}

void AudioAccess::SetChannelVolume(int32_t channel, float volume)
{
    Manager("SetChannelVolume").SetChannelVolumeInTime(channel, volume, 0.0f);
}

void AudioAccess::SetChannelVolumeInTime(int32_t channel, float volume, float time)
{
    Manager("SetChannelVolumeInTime").SetChannelVolumeInTime(channel, volume, time);
}

void AudioAccess::Stop(int32_t channel)
{
    Manager("Stop").Stop(channel);
}

void AudioAccess::PlayButtonClick(bool positive)
{
    Manager("PlayButtonClick").PlayButtonClick(positive);
}
bool AudioAccess::SFXEnabled() const
{
    return Manager("SFXEnabled").SFXEnabled();
}
void AudioAccess::SetSFXEnabled(bool enabled)
{
    // The setter passes the getter's name, so an exception naming SFXEnabled can come from either;
    // the music pair does the same.
    Manager("SFXEnabled").SetSFXEnabled(enabled);
}
bool AudioAccess::MusicEnabled() const
{
    return Manager("MusicEnabled").MusicEnabled();
}
void AudioAccess::SetMusicEnabled(bool enabled)
{
    Manager("MusicEnabled").SetMusicEnabled(enabled);
}

Engine::Ref<PXAudio::AudioSoundList> AudioAccess::AudioSoundList() const
{
    // The reference can be null even when there is a manager, so callers test it before use.
    return Manager("AudioSoundList").AudioSoundList();
}
} // namespace PXCore
