#pragma once
#include "engine/audio/AudioCommand.h"
#include "engine/audio/SpscQueue.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Engine::Audio
{
struct ClipData;

// The rate delays are counted in: Play(delay) takes samples at this rate whatever the device runs at.
constexpr int32_t REFERENCE_SAMPLE_RATE = 44100;
constexpr int32_t MAX_SOURCES = 256;
constexpr int32_t MAX_ONE_SHOTS = 128;
constexpr int32_t MAX_GROUPS = 32;
constexpr int32_t NO_GROUP = -1;
constexpr size_t COMMAND_QUEUE_SIZE = 8192;

// What the audio thread last reported of one source: the sequence number of the last play, stop,
// pause or time command it carried out, whether the source sounds or waits for its delayed start,
// whether it is paused, and its position in clip frames.
struct SourceStatus
{
    static constexpr uint64_t PLAYING = 1;
    static constexpr uint64_t PAUSED = 2;
    static uint64_t SequenceOf(uint64_t word) { return word >> 2; }

    std::atomic<uint64_t> word{0};
    std::atomic<double> position{0.0};
};

// The audio-thread half of the engine's audio: source voices, overlapping one-shots and mixer-group
// gains, mixed into interleaved stereo float. Everything it needs is allocated when it is made;
// Render takes no lock and allocates nothing, so it may run inside a device callback. Commands come in
// through the single-producer queue (main thread) and state goes back through atomics.
class VoiceMixer
{
public:
    explicit VoiceMixer(int32_t sampleRate);
    VoiceMixer(const VoiceMixer&) = delete;
    VoiceMixer& operator=(const VoiceMixer&) = delete;

    // Main thread. False when the queue is full (the caller keeps the command and retries).
    bool Push(const AudioCommand& command) { return m_commands.TryPush(command); }
    const SourceStatus& Status(int32_t source) const { return m_status[static_cast<size_t>(source)]; }
    // The sequence number of the last command the audio thread has carried out.
    uint64_t ProcessedSequence() const { return m_processed.load(std::memory_order_acquire); }

    // Audio thread: carries out the queued commands, then mixes `frames` stereo frames into `out`.
    void Render(float* out, int32_t frames);

    int32_t SampleRate() const { return m_sampleRate; }
    // Voices that sounded in the last Render (sources and one-shots); for tests and benchmarks.
    int32_t LastActiveVoices() const { return m_lastActive.load(std::memory_order_relaxed); }

private:
    enum class State : uint8_t
    {
        Stopped,
        Delayed,
        Playing,
    };
    struct Source
    {
        const ClipData* clip = nullptr;
        double position = 0.0;
        float volume = 1.0f;
        float appliedVolume = 1.0f; // the volume the last buffer ended on, the start of the next ramp
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        State state = State::Stopped;
        int32_t group = NO_GROUP;
        uint64_t delay = 0; // device frames still to wait
        uint64_t sequence = 0;
    };
    struct OneShot
    {
        const ClipData* clip = nullptr;
        double position = 0.0;
        float scale = 1.0f;
        int32_t source = -1; // -1: free
    };
    struct Group
    {
        float current = 1.0f;
        float target = 1.0f;
    };

    void Apply(const AudioCommand& command);
    void Publish(int32_t index);
    void StopSource(Source& source);
    void StopOneShotsOf(int32_t source);
    float GroupStart(int32_t group) const;
    float GroupEnd(int32_t group) const;

    int32_t m_sampleRate;
    SpscQueue<AudioCommand, COMMAND_QUEUE_SIZE> m_commands;
    std::vector<Source> m_sources;
    std::vector<OneShot> m_oneShots;
    std::vector<Group> m_groups;
    std::vector<SourceStatus> m_status;
    std::atomic<uint64_t> m_processed{0};
    std::atomic<int32_t> m_lastActive{0};
};
} // namespace Engine::Audio
