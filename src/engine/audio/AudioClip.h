#pragma once
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
namespace Audio
{
struct ClipData;
}

// A decoded sound, loaded from a *.wav file under Resources ("Sounds/ButtonPositive") or made in code.
class AudioClip final : public Object
{
    ENGINE_TYPE(Engine::AudioClip, Engine::Object)

public:
    AudioClip();
    explicit AudioClip(Audio::ClipData data);
    // Interleaved samples in [-1, 1]; channels 1 or 2.
    static std::unique_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int32_t channels,
                                             int32_t frequency);
    // Hands the samples to the audio system, which frees them once no voice can read them any more.
    ~AudioClip() override;

    // Seconds at normal pitch.
    float Length() const;
    // Frames (one sample per channel).
    int64_t Samples() const;
    int32_t Channels() const;
    int32_t Frequency() const;

    const Audio::ClipData* Internal_Data() const { return m_data.get(); }

private:
    std::unique_ptr<Audio::ClipData> m_data;
};
} // namespace Engine
