#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace Engine::Audio
{
// Sound for the voices: interleaved float samples in [-1, 1] at the file's own rate. The buffer has its
// whole size from the start and never moves while a clip owns it. A clip that is still being decoded
// publishes how many leading frames hold samples; the audio thread reads only below that count, and the
// decoder writes only at or above it.
struct ClipData
{
    // Every frame holds its samples (a clip made in code, or one decoded whole).
    static constexpr int64_t ALL_READY = INT64_MAX;

    std::vector<float> samples;
    int32_t channels = 1;
    int32_t sampleRate = 44100;
    std::atomic<int64_t> readyFrames{ALL_READY};

    ClipData() = default;
    ClipData(const ClipData& other)
        : samples(other.samples), channels(other.channels), sampleRate(other.sampleRate),
          readyFrames(other.readyFrames.load(std::memory_order_relaxed))
    {
    }
    ClipData(ClipData&& other) noexcept
        : samples(std::move(other.samples)), channels(other.channels), sampleRate(other.sampleRate),
          readyFrames(other.readyFrames.load(std::memory_order_relaxed))
    {
    }
    ClipData& operator=(ClipData other) noexcept
    {
        samples = std::move(other.samples);
        channels = other.channels;
        sampleRate = other.sampleRate;
        readyFrames.store(other.readyFrames.load(std::memory_order_relaxed), std::memory_order_relaxed);
        return *this;
    }

    int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    // The frames a voice may read now (audio thread): their samples are visible to it.
    int64_t ReadyFrames() const { return std::min(Frames(), readyFrames.load(std::memory_order_acquire)); }
};
} // namespace Engine::Audio
