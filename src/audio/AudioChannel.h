#pragma once
#include "audio/AudioClipReference.h"
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Engine
{
class AudioMixerGroup;
class AudioSource;
} // namespace Engine

namespace PXAudio
{
// One playback channel: an audio source on its own object routed to one mixer group, with a base
// volume, fades for pausing and a callback when a played clip ends.
class AudioChannel : public PXCore::Utils::BaseBehaviour
{
    ENGINE_TYPE(PXAudio::AudioChannel, PXCore::Utils::BaseBehaviour)

public:
    // Adds the channel's audio source to its object and routes it to the group.
    void Init(Engine::Ref<Engine::AudioMixerGroup> mixerGroup);
    // Nothing for a reference without a clip, or while a clip plays and force is false. Otherwise the
    // clip starts after `delay` samples at 44 100 Hz, and `callback` runs once it has played through
    // (after the first pass of a loop). Replacing or stopping the clip cancels that wait.
    void Play(const AudioClipReference& clip, uint64_t delay = 0, bool force = false, bool looping = false,
              std::function<void()> callback = {}, float pitch = 1.0f);
    void PlayOneShot(const AudioClipReference& clip, float volume = 1.0f, float pitch = 1.0f);
    void Stop();
    // time 0 pauses at once; otherwise the volume fades to 0 over `time` seconds of real time and then
    // the source pauses.
    void Pause(float time);
    // Resumes the source and brings back the volume it had before the pause (the base volume when
    // there was none): at once for time 0, otherwise as a fade over `time` seconds of real time.
    void Unpause(float time);
    // A finite number of at least 0 (ArgumentError otherwise).
    void SetVolume(float volume);
    float GetVolume() const { return m_baseVolume; }
    bool GetChannelPaused() const { return m_channelPaused; }
    void SetLooping(bool looping);
    // Throws Engine::NullReferenceError before Init.
    Engine::AudioSource& GetAudioSource() const;
    Engine::Ref<Engine::AudioMixerGroup> GetAudioMixerGroup() const { return m_audioMixerGroup; }

protected:
    // Counts down to a played clip's end and then calls its callback (a wait that allocates nothing).
    void Update() override;

private:
    // What a fade does once it reaches its volume: pause the source, or (having resumed it when it
    // began) forget the volume from before the pause.
    enum class FadeEnd
    {
        PAUSE,
        RESUME,
    };
    Engine::Routine Fade(float target, float time, FadeEnd end);
    void CancelClipEnd();
    void StopFade();

    float m_baseVolume = 1.0f;
    Engine::Ref<Engine::AudioSource> m_audioSource;
    std::function<void()> m_callback;
    Engine::Ref<Engine::AudioMixerGroup> m_audioMixerGroup;
    bool m_channelPaused = false;
    Engine::RoutineHandle m_pauseFn;
    bool m_clipEndPending = false;
    int32_t m_clipEndFrame = 0; // the frame of the play, which the wait does not count
    float m_clipEndSeconds = 0.0f;
    float m_clipEndWaited = 0.0f;
    std::optional<float> m_volumeBeforePause;
};
} // namespace PXAudio
