#include "audio/AudioChannel.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Checks.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace PXAudio
{
void AudioChannel::Init(Engine::Ref<Engine::AudioMixerGroup> mixerGroup)
{
    m_audioMixerGroup = mixerGroup;
    Engine::AudioSource& source = GameObject().AddComponent<Engine::AudioSource>();
    source.SetOutputAudioMixerGroup(mixerGroup);
    m_audioSource = &source;
}

Engine::AudioSource& AudioChannel::GetAudioSource() const
{
    return *m_audioSource;
}

void AudioChannel::Play(const AudioClipReference& clip, uint64_t delay, bool force, bool looping,
                        std::function<void()> callback, float pitch)
{
    if (!clip.audioClip)
        return;
    Engine::AudioSource& source = GetAudioSource();
    if (source.IsPlaying() && !force)
        return;
    // The clip that was playing is replaced: its end must not call anything any more.
    CancelClipEnd();
    source.SetClip(clip.audioClip);
    source.SetPitch(pitch);
    m_callback = std::move(callback);
    source.SetVolume(clip.volume * m_baseVolume);
    source.SetLoop(looping);
    // The wait covers the delayed start and the clip as it plays at this pitch, so the callback never
    // comes before the sound has ended.
    const float speed = source.Pitch() > 0.0f ? source.Pitch() : 1.0f;
    const float seconds =
        static_cast<float>(static_cast<double>(delay) / Engine::Audio::REFERENCE_SAMPLE_RATE) +
        clip.audioClip->Length() / speed;
    source.Play(delay);
    m_clipEndPending = true;
    m_clipEndSeconds = seconds;
    m_clipEndWaited = 0.0f;
    m_clipEndFrame = Engine::Time::FrameCount();
}

void AudioChannel::Update()
{
    // Game time from the frame after the play, and none while the source is held by a pause: the clip
    // does not advance then either.
    if (!m_clipEndPending || Engine::Time::FrameCount() == m_clipEndFrame)
        return;
    if (!m_channelPaused || GetAudioSource().IsPlaying())
        m_clipEndWaited += Engine::Time::DeltaTime();
    if (m_clipEndWaited < m_clipEndSeconds)
        return;
    m_clipEndPending = false;
    // Moved out: the callback may play the next clip, which sets a callback of its own.
    const std::function<void()> callback = std::move(m_callback);
    m_callback = nullptr;
    if (callback)
        callback();
}

void AudioChannel::CancelClipEnd()
{
    m_clipEndPending = false;
}

void AudioChannel::PlayOneShot(const AudioClipReference& clip, float volume, float pitch)
{
    if (!clip.audioClip)
        return;
    Engine::AudioSource& source = GetAudioSource();
    source.PlayOneShot(clip.audioClip, clip.volume * volume);
    source.SetPitch(pitch);
}

void AudioChannel::Stop()
{
    CancelClipEnd();
    GetAudioSource().Stop();
}

void AudioChannel::SetVolume(float volume)
{
    m_baseVolume = Engine::Checks::AtLeast(volume, 0.0f, "AudioChannel.volume");
}

void AudioChannel::SetLooping(bool looping)
{
    GetAudioSource().SetLoop(looping);
}

void AudioChannel::StopFade()
{
    if (m_pauseFn)
        StopCoroutine(m_pauseFn);
    m_pauseFn = {};
}

void AudioChannel::Pause(float time)
{
    Engine::AudioSource& source = GetAudioSource();
    // Kept while an unpause fade still climbs back to it, so pausing again mid-way does not take the
    // halfway volume for the one to return to.
    if (!m_volumeBeforePause)
        m_volumeBeforePause = source.Volume();
    m_channelPaused = true;
    if (Engine::Math::Approximately(time, 0.0f))
    {
        StopFade();
        source.Pause();
        return;
    }
    StopFade();
    m_pauseFn = StartCoroutine(Fade(0.0f, time, FadeEnd::PAUSE));
}

void AudioChannel::Unpause(float time)
{
    Engine::AudioSource& source = GetAudioSource();
    m_channelPaused = false;
    StopFade();
    if (Engine::Math::Approximately(time, 0.0f))
    {
        source.UnPause();
        // A faded pause left the volume at 0; coming back at once brings back what it was.
        if (m_volumeBeforePause)
            source.SetVolume(*m_volumeBeforePause);
        m_volumeBeforePause.reset();
        return;
    }
    // The fade lets go of the remembered volume when it arrives.
    m_pauseFn = StartCoroutine(Fade(m_volumeBeforePause.value_or(m_baseVolume), time, FadeEnd::RESUME));
}

Engine::Routine AudioChannel::Fade(float target, float time, FadeEnd end)
{
    Engine::AudioSource& source = GetAudioSource();
    target = std::clamp(target, 0.0f, 1.0f); // a source's volume never leaves 0..1
    const float start = source.Volume();
    // Fading back from a pause (faded or instant) needs the source running again.
    if (end == FadeEnd::RESUME)
        source.UnPause();
    for (;;)
    {
        const float volume = source.Volume();
        if (Engine::Math::Approximately(volume, target))
        {
            source.SetVolume(target);
            if (end == FadeEnd::PAUSE)
                source.Pause();
            else
                m_volumeBeforePause.reset();
            break;
        }
        // Unscaled: a game frozen at time scale 0 still fades its sound out and back.
        const float step = (target - start) * Engine::Time::UnscaledDeltaTime() / time;
        const float next = target > volume ? std::min(target, volume + std::abs(step))
                                           : std::max(target, volume - std::abs(step));
        source.SetVolume(next);
        co_await Engine::NextFrame{};
    }
    m_pauseFn = {};
}
} // namespace PXAudio
