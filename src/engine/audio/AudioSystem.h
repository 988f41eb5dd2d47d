#pragma once
#include "engine/audio/AudioCommand.h"
#include "engine/core/Application.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine
{
class AudioClip;
class AudioMixer;

namespace Audio
{
class AudioDevice;
class NullAudioDevice;
class VoiceMixer;
struct ClipData;
struct SourceStatus;

// The main-thread half of the engine's audio and its place in the frame loop. It owns the voice
// mixer and the device, hands out source and group slots, sends commands (in order, never waiting:
// a full queue spills into a list that is sent at the next chance), advances snapshot transitions and
// frees clip data only once the audio thread has let go of it.
//
// The application makes it at start-up; its device and voice mixer start on first use (the first
// source, clip or mixer), so runs that never touch sound pay nothing. The device is the null device on
// the null platform and the SDL device elsewhere, unless a factory was set.
class AudioSystem final : public EngineSystem
{
public:
    static constexpr SystemSlot SLOT = SystemSlot::AUDIO;

    // The running application's system, its device started on the first call; InvalidOperationError
    // when no application runs.
    static AudioSystem& Get();
    // The running system once its device has started; none before the first Get of this app run.
    static AudioSystem* Current();
    // Changes with every system made, so holders of slots can tell this run's system from an earlier.
    uint64_t Generation() const { return m_generation; }

    using DeviceFactory = std::function<std::unique_ptr<AudioDevice>()>;
    // The device for systems started from now on; an empty factory restores the default choice.
    static void SetDeviceFactory(DeviceFactory factory);

    AudioSystem();
    ~AudioSystem() override;

    AudioDevice& Device() const { return *m_device; }
    // The device when it is the null device (tests read the mixed sound from it); none otherwise.
    NullAudioDevice* NullDevice() const;
    VoiceMixer& Mixer() const { return *m_mixer; }
    int32_t SampleRate() const;

    // Stamps the command with the next sequence number, queues it and returns the number.
    uint64_t Send(AudioCommand command);
    const SourceStatus& Status(int32_t source) const;

    // -1 when every slot is taken (the source stays silent).
    int32_t AllocateSource();
    void ReleaseSource(int32_t source);
    int32_t AllocateGroup();
    void ReleaseGroup(int32_t group);

    void AddMixer(AudioMixer& mixer);
    void RemoveMixer(AudioMixer& mixer);
    // Takes clip data whose clip is going; it is freed once the audio thread has stopped using it.
    void RetireClip(std::unique_ptr<ClipData> data);

    // Decodes more of the clip at every frame end until it is whole: more than a frame of playback at
    // the top pitch and a device buffer, so voices that start within its play head never reach the
    // frames not yet decoded. The clip may go at any time.
    void DecodeAhead(AudioClip& clip);

    // Snapshot transitions, spilled commands, clips decoded ahead of their voices, retired clips and
    // (null device) the frame's mixing.
    void EndOfFrame() override;

private:
    void StartDevice();
    void Flush();
    void CollectRetired();
    void DecodeClips(float seconds);

    uint64_t m_generation;
    std::unique_ptr<VoiceMixer> m_mixer;
    std::unique_ptr<AudioDevice> m_device;
    uint64_t m_sequence = 0;
    std::deque<AudioCommand> m_spilled;
    std::vector<int32_t> m_freeSources;
    std::vector<int32_t> m_freeGroups;
    std::vector<AudioMixer*> m_mixers;
    std::vector<std::pair<uint64_t, std::unique_ptr<ClipData>>> m_retired;
    std::vector<Ref<AudioClip>> m_decoding;
};
} // namespace Audio
} // namespace Engine
