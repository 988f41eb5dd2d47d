#pragma once
#include <cstdint>
#include <vector>

namespace Engine::Audio
{
// Decoded sound: interleaved float samples in [-1, 1] at the file's own rate. The audio thread reads
// it while a voice plays it, so it never changes once a clip owns it.
struct ClipData
{
    std::vector<float> samples;
    int32_t channels = 1;
    int32_t sampleRate = 44100;

    int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};
} // namespace Engine::Audio
