#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace AudioTestKit
{
// A clip of one constant value, so any mixed sample tells the gain it went through.
inline std::unique_ptr<Engine::AudioClip> ConstantClip(float value, float seconds, int32_t rate = 44100)
{
    return Engine::AudioClip::Create("Constant",
                                     std::vector<float>(static_cast<size_t>(seconds * rate), value), 1, rate);
}

inline Engine::Audio::NullAudioDevice& Device()
{
    return *Engine::Audio::AudioSystem::Get().NullDevice();
}

// The largest magnitude of the left channel over frames [from, to) of a capture.
inline float Peak(const std::vector<float>& stereo, size_t from = 0, size_t to = SIZE_MAX)
{
    float peak = 0.0f;
    for (size_t f = from; f < std::min(to, stereo.size() / 2); ++f)
        peak = std::max(peak, std::fabs(stereo[2 * f]));
    return peak;
}

// The first frame whose left sample is not zero; -1 for silence.
inline int64_t FirstSound(const std::vector<float>& stereo)
{
    for (size_t f = 0; f < stereo.size() / 2; ++f)
        if (stereo[2 * f] != 0.0f)
            return static_cast<int64_t>(f);
    return -1;
}
} // namespace AudioTestKit
