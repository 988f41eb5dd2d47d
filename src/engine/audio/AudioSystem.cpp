/*
 * Carries audio commands from the main thread to the voice mixer and keeps slots and clip data
 * alive for as long as those commands need them. The first Get builds the mixer, the slot lists
 * and the device; until then EndOfFrame does nothing. Send gives each command a rising number, and
 * the number the mixer reports as processed decides when retired clip data is freed. EndOfFrame
 * runs in a fixed order: transitions, decoding, spilled commands, the device's pump, then that
 * freeing.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipData.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Log.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/SdlAudioDevice.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine::Audio
{
namespace
{
uint64_t s_generations = 0;
// Decoded past a frame's playback at every frame end: the SDL device's buffer, so a callback that comes
// just before the frame's decoding still finds its frames.
constexpr int64_t DECODE_AHEAD_MARGIN_FRAMES = 1024;
// How many clips may play partly decoded at once before the list of them grows.
constexpr size_t DECODING_CLIPS_RESERVED = 16;

// A static inside the function exists from its first use, so a factory can be set even during
// another file's static initialisation.
AudioSystem::DeviceFactory& Factory()
{
    static AudioSystem::DeviceFactory factory;
    return factory;
}

// Falls back to the null device when the SDL device does not open, so callers get a device either
// way.
std::unique_ptr<AudioDevice> DefaultDevice()
{
    if (!Application::IsInitialised() || dynamic_cast<NullPlatform*>(&Application::GetPlatform()))
        return std::make_unique<NullAudioDevice>();
    auto device = std::make_unique<SdlAudioDevice>(REFERENCE_SAMPLE_RATE);
    if (device->Open())
        return device;
    return std::make_unique<NullAudioDevice>();
}
} // namespace

AudioSystem& AudioSystem::Get()
{
    AudioSystem& system = Application::SystemOf<AudioSystem>();
    system.StartDevice();
    return system;
}

AudioSystem* AudioSystem::Current()
{
    AudioSystem* system = Application::FindSystemOf<AudioSystem>();
    return system && system->m_device ? system : nullptr;
}

void AudioSystem::SetDeviceFactory(DeviceFactory factory)
{
    Factory() = std::move(factory);
}

// Generations start at 1, so a holder whose stored generation is still 0, as in a new AudioSource,
// matches no system.
AudioSystem::AudioSystem() : m_generation(++s_generations)
{
    SetSleeping(true);
}

void AudioSystem::StartDevice()
{
    // Get comes through here on every call; only the first one builds anything.
    if (m_device)
        return;
    SetSleeping(false);
    std::unique_ptr<AudioDevice> device = Factory() ? Factory()() : DefaultDevice();
    // A factory may return null; the null device then takes its place.
    m_device = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    m_mixer = std::make_unique<VoiceMixer>(m_device->SampleRate());
    m_freeSources.reserve(MAX_SOURCES);
    // Filled from the highest slot down because slots are taken from the back: slot 0 goes out
    // first, and a released slot is the next one reused.
    for (int32_t i = MAX_SOURCES - 1; i >= 0; --i)
        m_freeSources.push_back(i);
    for (int32_t i = MAX_GROUPS - 1; i >= 0; --i)
        m_freeGroups.push_back(i);
    m_decoding.reserve(DECODING_CLIPS_RESERVED);
    // Started last, since a device with its own thread may ask the mixer for sound at once.
    m_device->Start(*m_mixer);
}

AudioSystem::~AudioSystem()
{
    // Stopped before the members are destroyed: m_retired goes before the device and may hold
    // samples a voice still reads.
    if (m_device)
        m_device->Stop();
    for (AudioMixer* mixer : m_mixers)
        mixer->Internal_Detach();
}

// Before the device has started this is also null, since casting a null pointer gives null.
NullAudioDevice* AudioSystem::NullDevice() const
{
    return dynamic_cast<NullAudioDevice*>(m_device.get());
}

int32_t AudioSystem::SampleRate() const
{
    return m_mixer->SampleRate();
}

const SourceStatus& AudioSystem::Status(int32_t source) const
{
    return m_mixer->Status(source);
}

uint64_t AudioSystem::Send(AudioCommand command)
{
    // The first command gets number 1, so 0 can stand for nothing sent. If 5 and 6 have spilled, 7
    // joins them even when the queue has room again.
    command.sequence = ++m_sequence;
    // Once anything has spilled, later commands queue behind it so the audio thread sees them in order.
    if (!m_spilled.empty() || !m_mixer->Push(command))
        m_spilled.push_back(command);
    return command.sequence;
}

void AudioSystem::Flush()
{
    // A command leaves the list only once the queue has taken it; the first refusal ends the loop
    // with the order intact.
    while (!m_spilled.empty() && m_mixer->Push(m_spilled.front()))
        m_spilled.pop_front();
}

int32_t AudioSystem::AllocateSource()
{
    if (m_freeSources.empty())
    {
        // Static, so the warning comes once per process, not once per system.
        static bool warned = false;
        if (!warned)
            Log::Warning("Audio: all " + std::to_string(MAX_SOURCES) +
                         " audio sources are in use; new ones stay silent");
        warned = true;
        return -1;
    }
    const int32_t slot = m_freeSources.back();
    m_freeSources.pop_back();
    return slot;
}

void AudioSystem::ReleaseSource(int32_t source)
{
    // A source that got -1 from AllocateSource can be released without a check by its owner.
    if (source < 0)
        return;
    AudioCommand command;
    command.type = AudioCommand::Type::Release;
    command.source = source;
    Send(command);
    // Commands keep their order, so a new owner's commands come after the release.
    m_freeSources.push_back(source);
}

int32_t AudioSystem::AllocateGroup()
{
    if (m_freeGroups.empty())
        return NO_GROUP;
    const int32_t slot = m_freeGroups.back();
    m_freeGroups.pop_back();
    return slot;
}

void AudioSystem::ReleaseGroup(int32_t group)
{
    if (group < 0)
        return;
    // Sent before the slot returns to the free list, so the next owner's commands follow it.
    AudioCommand command;
    command.type = AudioCommand::Type::ForgetGroup;
    command.group = group;
    Send(command);
    m_freeGroups.push_back(group);
}

void AudioSystem::AddMixer(AudioMixer& mixer)
{
    m_mixers.push_back(&mixer);
}

void AudioSystem::RemoveMixer(AudioMixer& mixer)
{
    std::erase(m_mixers, &mixer);
}

void AudioSystem::RetireClip(std::unique_ptr<ClipData> data)
{
    if (!data)
        return;
    AudioCommand command;
    command.type = AudioCommand::Type::ForgetClip;
    command.clip = data.get();
    const uint64_t sequence = Send(command);
    // Moving the unique_ptr leaves the ClipData at its address, so the pointer inside the queued
    // command stays valid.
    m_retired.emplace_back(sequence, std::move(data));
}

void AudioSystem::CollectRetired()
{
    if (m_retired.empty())
        return;
    const uint64_t processed = m_mixer->ProcessedSequence();
    // With 40 processed, entries numbered 39 and 40 are freed and 41 stays.
    std::erase_if(m_retired, [processed](const auto& entry) { return entry.first <= processed; });
}

void AudioSystem::DecodeAhead(AudioClip& clip)
{
    m_decoding.emplace_back(&clip);
}

void AudioSystem::DecodeClips(float seconds)
{
    for (size_t i = 0; i < m_decoding.size();)
    {
        const AudioClip* clip = m_decoding[i].Get();
        // A negative frame time counts as zero. At 44100 Hz, a 0.02 second frame asks for 0.02 *
        // 44100 * 3 = 2646 frames plus the margin, 3670 in all.
        const int64_t frames =
            clip ? static_cast<int64_t>(std::ceil(static_cast<double>(std::max(0.0f, seconds)) *
                                                  clip->Frequency() * AudioSource::MAX_PITCH)) +
                       DECODE_AHEAD_MARGIN_FRAMES
                 : 0;
        if (clip && clip->Internal_DecodeAhead(frames))
            ++i;
        else
        {
            // The last entry fills the gap, so i stays put to visit it next; the order of the list
            // does not matter.
            m_decoding[i] = m_decoding.back();
            m_decoding.pop_back();
        }
    }
}

void AudioSystem::EndOfFrame()
{
    if (!m_device)
        return;
    const float delta = Time::UnscaledDeltaTime();
    for (AudioMixer* mixer : m_mixers)
        mixer->Internal_Advance(delta);
    // Before the frame's mixing, which may read what this decodes.
    DecodeClips(delta);
    // Spilled commands go out before the pump, so a device that mixes inside it can take them this
    // frame. Collecting afterwards frees what that mixing has finished with.
    Flush();
    m_device->Pump(delta);
    CollectRetired();
}
} // namespace Engine::Audio
