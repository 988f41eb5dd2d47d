/*
 * Drives one voice slot of the audio system from the main thread. Setters store a field, and Sync
 * sends what differs from the values last sent; EnsureSlot takes a slot on first use and again
 * when the audio system has been replaced. State commands such as Play, Pause and SetTime go
 * through SendState, which remembers the command's sequence number. The audio thread answers later
 * through a status word, so the queries trust it only when it carries that number and otherwise
 * answer from the m_expect fields.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipData.h"
#include "engine/audio/TemporaryAudio.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Checks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
using Audio::AudioCommand;
using Audio::AudioSystem;

namespace
{
// The first call for a loaded clip allocates its whole buffer, though it does not decode the
// samples.
const Audio::ClipData* DataOf(const Ref<AudioClip>& clip)
{
    const AudioClip* c = clip.Get();
    return c ? c->Internal_Data() : nullptr;
}

int32_t SlotOf(const Ref<AudioMixerGroup>& group)
{
    const AudioMixerGroup* g = group.Get();
    return g ? g->Internal_Slot() : Audio::NO_GROUP;
}
} // namespace

AudioSource::~AudioSource()
{
    if (HasSlot())
        AudioSystem::Current()->ReleaseSource(m_slot);
}

// A slot number means something only in the audio system that gave it, so the generation must
// match too. Every use of AudioSystem::Current() in this class relies on this check or on
// EnsureSlot having passed.
bool AudioSource::HasSlot() const
{
    const AudioSystem* system = AudioSystem::Current();
    return m_slot >= 0 && system && system->Generation() == m_systemGeneration;
}

// False when no slot is free; the negative m_slot makes the next call try again.
bool AudioSource::EnsureSlot()
{
    if (HasSlot())
        return true;
    AudioSystem& system = AudioSystem::Get();
    m_slot = system.AllocateSource();
    m_systemGeneration = system.Generation();
    if (m_slot < 0)
        return false;
    // A fresh slot holds the voice mixer's defaults: send everything that differs.
    m_sentClip = nullptr;
    m_sentGroup = Audio::NO_GROUP;
    m_sentVolume = 1.0f;
    m_sentPitch = 1.0f;
    m_sentLoop = false;
    m_expectPlaying = m_expectPaused = false;
    m_expectTime = 0.0;
    m_stateSequence = 0;
    Sync();
    return true;
}

// Needs a valid slot. The sequence number kept here makes the queries ignore any status from
// before this command.
uint64_t AudioSource::SendState(AudioCommand::Type type, double value, uint64_t frames)
{
    AudioCommand command;
    command.type = type;
    command.source = m_slot;
    command.value = value;
    command.frames = frames;
    m_stateSequence = AudioSystem::Current()->Send(command);
    return m_stateSequence;
}

// Fields set by files and copies bypass the setters, so every use of the slot first brings the audio
// thread up to date.
void AudioSource::Sync()
{
    // Without a slot the fields simply wait; EnsureSlot calls back here once it has one.
    if (!HasSlot())
        return;
    AudioSystem& system = *AudioSystem::Current();
    AudioCommand command;
    command.source = m_slot;
    // Compares sample buffers, so a clip that has gone reads as null and is sent as such. A change
    // of clip alters the play state, so its sequence number is kept, unlike those of the group,
    // volume, pitch and loop commands below.
    if (const Audio::ClipData* data = DataOf(m_clip); data != m_sentClip)
    {
        command.type = AudioCommand::Type::SetClip;
        command.clip = data;
        m_sentClip = data;
        m_stateSequence = system.Send(command);
        m_expectPlaying = m_expectPaused = false;
        m_expectTime = 0.0;
    }
    if (const int32_t group = SlotOf(m_outputAudioMixerGroup); group != m_sentGroup)
    {
        command.type = AudioCommand::Type::SetGroup;
        command.group = group;
        m_sentGroup = group;
        system.Send(command);
    }
    if (m_volume != m_sentVolume)
    {
        command.type = AudioCommand::Type::SetVolume;
        command.value = m_volume;
        m_sentVolume = m_volume;
        system.Send(command);
    }
    if (m_pitch != m_sentPitch)
    {
        command.type = AudioCommand::Type::SetPitch;
        command.value = m_pitch;
        m_sentPitch = m_pitch;
        system.Send(command);
    }
    if (m_loop != m_sentLoop)
    {
        command.type = AudioCommand::Type::SetLoop;
        command.flag = m_loop;
        m_sentLoop = m_loop;
        system.Send(command);
    }
}

void AudioSource::SetClip(Ref<AudioClip> clip)
{
    m_clip = clip;
    Sync();
}

void AudioSource::SetVolume(float volume)
{
    // Values above 1 are lowered to 1, so 1.5 plays at full volume.
    m_volume = std::min(Checks::AtLeast(volume, 0.0f, "AudioSource.volume"), 1.0f);
    Sync();
}

void AudioSource::SetPitch(float pitch)
{
    m_pitch = std::min(Checks::AtLeast(pitch, 0.0f, "AudioSource.pitch"), MAX_PITCH);
    Sync();
}

void AudioSource::SetLoop(bool loop)
{
    m_loop = loop;
    Sync();
}

void AudioSource::SetOutputAudioMixerGroup(Ref<AudioMixerGroup> group)
{
    m_outputAudioMixerGroup = group;
    Sync();
}

void AudioSource::Play(uint64_t delaySamples)
{
    if (!IsActiveAndEnabled())
    {
        Log::Warning("AudioSource on \"" + GameObject().Name() + "\": cannot play while disabled");
        return;
    }
    if (!EnsureSlot())
        return;
    // EnsureSlot syncs only a fresh slot; one already held may still have unsent field changes.
    Sync();
    if (!m_clip)
    {
        SendState(AudioCommand::Type::Stop);
        m_expectPlaying = m_expectPaused = false;
        return;
    }
    // The delay is counted at the reference rate and the device counts its own frames: on a device
    // running at twice that rate, 1000 becomes 2000.
    const int32_t rate = AudioSystem::Current()->SampleRate();
    const uint64_t frames =
        rate == Audio::REFERENCE_SAMPLE_RATE
            ? delaySamples
            : static_cast<uint64_t>(static_cast<double>(delaySamples) * rate / Audio::REFERENCE_SAMPLE_RATE);
    // Decoding the head before the command is sent means the samples are there when the voice
    // starts.
    m_clip->Internal_PrepareToPlay(0.0);
    SendState(AudioCommand::Type::Play, 0.0, frames);
    m_expectPlaying = true;
    m_expectPaused = false;
    m_expectTime = 0.0;
}

void AudioSource::PlayDelayed(float seconds)
{
    Checks::Finite(seconds, "AudioSource.PlayDelayed seconds");
    // A negative delay becomes 0 before the cast to unsigned, which could not hold it.
    Play(static_cast<uint64_t>(
        std::max(0.0, std::round(seconds * static_cast<double>(Audio::REFERENCE_SAMPLE_RATE)))));
}

// Sent directly and not through SendState, so the awaited sequence number and the expected state
// still describe the source's own clip.
void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale)
{
    Checks::AtLeast(volumeScale, 0.0f, "AudioSource.PlayOneShot volumeScale");
    if (!clip || !IsActiveAndEnabled() || !EnsureSlot())
        return;
    Sync();
    clip->Internal_PrepareToPlay(0.0);
    AudioCommand command;
    command.type = AudioCommand::Type::PlayOneShot;
    command.source = m_slot;
    command.clip = clip->Internal_Data();
    command.value = volumeScale;
    AudioSystem::Current()->Send(command);
}

void AudioSource::Stop()
{
    if (!HasSlot())
        return;
    SendState(AudioCommand::Type::Stop);
    m_expectPlaying = m_expectPaused = false;
    m_expectTime = 0.0;
}

void AudioSource::Pause()
{
    if (!HasSlot())
        return;
    // Time and IsPlaying must be read before the send: afterwards the status no longer matches and
    // both would return the expectations being set here.
    m_expectTime = Time();
    // IsPlaying is false for a paused clip, so the second part keeps a repeated Pause from
    // forgetting that the clip was under way.
    m_expectPlaying = IsPlaying() || (m_expectPaused && m_expectPlaying);
    SendState(AudioCommand::Type::Pause);
    m_expectPaused = true;
}

// The clip resumes only if it was still playing when it was paused, which Pause noted.
void AudioSource::UnPause()
{
    if (!HasSlot())
        return;
    // Read before the send for the same reason as in Pause. m_expectPlaying is left as Pause set
    // it.
    m_expectTime = Time();
    SendState(AudioCommand::Type::UnPause);
    m_expectPaused = false;
}

bool AudioSource::IsPlaying() const
{
    if (!HasSlot())
        return false;
    // Flags and sequence number share one atomic word, so they belong together. If Play was sent
    // as 12 and the word still says 11, the answer is the expected true, not the old state.
    const uint64_t word = AudioSystem::Current()->Status(m_slot).word.load(std::memory_order_acquire);
    if (Audio::SourceStatus::SequenceOf(word) == m_stateSequence)
        return (word & Audio::SourceStatus::PLAYING) && !(word & Audio::SourceStatus::PAUSED);
    return m_expectPlaying && !m_expectPaused;
}

// Unlike !IsPlaying(), this stays false for a paused clip. A source without a slot counts as
// finished.
bool AudioSource::HasFinished() const
{
    if (!HasSlot())
        return true;
    const uint64_t word = AudioSystem::Current()->Status(m_slot).word.load(std::memory_order_acquire);
    if (Audio::SourceStatus::SequenceOf(word) == m_stateSequence)
        return !(word & Audio::SourceStatus::PLAYING);
    return !m_expectPlaying;
}

float AudioSource::Time() const
{
    if (!HasSlot())
        return 0.0f;
    const Audio::SourceStatus& status = AudioSystem::Current()->Status(m_slot);
    // The acquire load keeps the relaxed read of the position below from moving ahead of it.
    const uint64_t word = status.word.load(std::memory_order_acquire);
    if (Audio::SourceStatus::SequenceOf(word) != m_stateSequence)
        return static_cast<float>(m_expectTime);
    const AudioClip* clip = m_clip.Get();
    if (!clip || clip->Frequency() <= 0)
        return 0.0f;
    // The position is in clip frames: 22050 at 44100 Hz gives 0.5 seconds.
    return static_cast<float>(status.position.load(std::memory_order_relaxed) / clip->Frequency());
}

void AudioSource::SetTime(float seconds)
{
    Checks::Finite(seconds, "AudioSource.time");
    if (!EnsureSlot())
        return;
    // Must come before m_expectTime is set, because sending a new clip resets it to 0.
    Sync();
    m_expectTime = std::max(0.0f, seconds);
    // The samples at the new position may not be decoded yet, so they are prepared before the
    // voice jumps there.
    if (AudioClip* clip = m_clip.Get())
        clip->Internal_PrepareToPlay(m_expectTime * clip->Frequency());
    // Taken before the send, after which IsPlaying could only repeat the expectation.
    const bool playing = IsPlaying();
    SendState(AudioCommand::Type::SetTime, m_expectTime);
    m_expectPlaying = playing || m_expectPlaying;
}

// The caller gets no handle, so the sound cannot be changed or stopped through this call's result.
void AudioSource::PlayClipAtPoint(const Ref<AudioClip>& clip, Vec3 position, float volume,
                                  Ref<AudioMixerGroup> group)
{
    if (!clip)
        return;
    Engine::GameObject& object = Engine::GameObject::Create("One shot audio");
    object.Transform().SetPosition(position);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.SetClip(clip);
    source.SetVolume(volume);
    source.SetOutputAudioMixerGroup(group);
    source.Play();
    // Not after the clip's length: game time and a device's buffers both run apart from the voice,
    // and releasing the source early cuts the clip's end.
    object.AddComponent<TemporaryAudio>();
}

// Runs at every enabling, so a source that was disabled starts again from the beginning.
void AudioSource::OnEnable()
{
    if (m_playOnAwake)
        Play();
}

// The slot is kept for the next enabling; the destructor gives it back.
void AudioSource::OnDisable()
{
    Stop();
}
} // namespace Engine
