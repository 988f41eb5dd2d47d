#pragma once
#include "engine/audio/AudioCommand.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <cstdint>

namespace Engine
{
class AudioClip;
class AudioMixerGroup;

// Plays clips into a mixer group. Everything it is told goes to the audio thread as a command; what it
// answers (IsPlaying, Time) is the audio thread's last report, or, until the audio thread has caught
// up with the latest command, what that command will make of it.
class AudioSource : public Behaviour
{
    ENGINE_TYPE(Engine::AudioSource, Engine::Behaviour)

public:
    AudioSource() = default;
    ~AudioSource() override;

    Ref<AudioClip> Clip() const { return m_clip; }
    // A new clip stops the one playing.
    void SetClip(Ref<AudioClip> clip);
    // Volume and pitch refuse NaN, infinities and negative values (ArgumentError). Above the top they
    // play at the top: a volume is often a product of designer volumes, and louder than full is full.
    static constexpr float MAX_PITCH = 3.0f;
    float Volume() const { return m_volume; }
    // 0 (silent) to 1 (full).
    void SetVolume(float volume);
    float Pitch() const { return m_pitch; }
    // 0 (held still) to MAX_PITCH; also the speed.
    void SetPitch(float pitch);
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
    Ref<AudioMixerGroup> OutputAudioMixerGroup() const { return m_outputAudioMixerGroup; }
    // None: straight to the output.
    void SetOutputAudioMixerGroup(Ref<AudioMixerGroup> group);

    // Starts the clip from its beginning after `delaySamples` samples at 44 100 Hz (whatever the
    // device's rate); a clip already playing restarts.
    void Play(uint64_t delaySamples = 0);
    void PlayDelayed(float seconds);
    // Plays the clip over whatever this source plays, at the source's volume times `volumeScale` (a
    // finite number of at least 0), its pitch and its group. Stop and Pause take one-shots along; they
    // never count as playing.
    void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    // Sounding or waiting for a delayed start; false while paused.
    bool IsPlaying() const;
    // Neither sounding, waiting for a delayed start nor held by a pause: the last Play has reached its
    // clip's end as the audio thread reports it (so every sample of it has gone to the device), was
    // stopped, or never came. One-shots do not count.
    bool HasFinished() const;
    // Seconds into the clip.
    float Time() const;
    void SetTime(float seconds);

    // A temporary object at `position` that plays the clip once into `group` (none: straight to the
    // output) and is destroyed once its source has finished.
    static void PlayClipAtPoint(const Ref<AudioClip>& clip, Vec3 position, float volume = 1.0f,
                                Ref<AudioMixerGroup> group = {});

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool HasSlot() const;
    bool EnsureSlot();
    void Sync();
    uint64_t SendState(Audio::AudioCommand::Type type, double value = 0.0, uint64_t frames = 0);

    Ref<AudioClip> m_clip;                        // designer-set
    float m_volume = 1.0f;                        // designer-set
    float m_pitch = 1.0f;                         // designer-set
    bool m_loop = false;                          // designer-set
    bool m_playOnAwake = false;                   // designer-set
    Ref<AudioMixerGroup> m_outputAudioMixerGroup; // designer-set

    // Main-thread bookkeeping of the voice-mixer slot and what was last sent to it.
    int32_t m_slot = -1;
    uint64_t m_systemGeneration = 0;
    uint64_t m_stateSequence = 0;
    bool m_expectPlaying = false;
    bool m_expectPaused = false;
    double m_expectTime = 0.0;
    const Audio::ClipData* m_sentClip = nullptr;
    int32_t m_sentGroup = -1;
    float m_sentVolume = 1.0f;
    float m_sentPitch = 1.0f;
    bool m_sentLoop = false;
    ENGINE_FIELDS(m_clip, m_volume, m_pitch, m_loop, m_playOnAwake, m_outputAudioMixerGroup)
    ENGINE_FIELD_RANGES((m_volume, 0, 1), (m_pitch, 0, MAX_PITCH))
};
} // namespace Engine
