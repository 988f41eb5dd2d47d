#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Engine::Audio
{
// Leaves the elements a resize adds uninitialised. A loaded clip's buffer gets its whole size before its
// samples are decoded; zeroing it first would touch every page of a few megabytes in the frame of the
// first play, which costs more than the decoding it waits for.
template <class T> struct UninitialisedAllocator : std::allocator<T>
{
    template <class U> struct rebind
    {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

    template <class U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <class U, class... Args> void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};
using Samples = std::vector<float, UninitialisedAllocator<float>>;

// Sound for the voices: interleaved float samples in [-1, 1] at the file's own rate. The buffer has its
// whole size from the start and never moves while a clip owns it. A clip that is still being decoded
// publishes how many leading frames hold samples; the audio thread reads only below that count, and the
// decoder writes only at or above it.
struct ClipData
{
    // Every frame holds its samples (a clip made in code, or one decoded whole).
    static constexpr int64_t ALL_READY = INT64_MAX;

    Samples samples;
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
