#pragma once
#include "engine/audio/WavReader.h"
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

// A sound, loaded from a *.wav file under Resources ("Sounds/ButtonPositive") or made in code. A file's
// header is checked when it loads and its samples are decoded once: by a load work step after the load
// (SceneManager::QueueLoadWork, within the load budget), or at the first play if that comes first. So
// loading a scene that names many sounds decodes none of them in the load itself.
class AudioClip final : public Object
{
    ENGINE_TYPE(Engine::AudioClip, Engine::Object)

public:
    AudioClip();
    explicit AudioClip(Audio::ClipData data);
    // The bytes of a file that WavReader::Inspect accepted as `format`.
    AudioClip(std::string encoded, const Audio::WavReader::Format& format);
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

    // The samples, decoded at the first call (a load work step makes that call for a loaded file).
    const Audio::ClipData* Internal_Data() const;
    bool Internal_Decoded() const { return m_data != nullptr; }
    // Decodes up to `samples` more samples of a loaded file (a load work step); true while some are
    // left. Nothing for a clip already decoded.
    bool Internal_DecodeStep(size_t samples) const;

private:
    mutable std::unique_ptr<Audio::ClipData> m_data;
    mutable std::string m_encoded; // until decoded
    mutable std::unique_ptr<Audio::ClipData> m_partial; // the decode steps' samples so far
    mutable size_t m_partialDone = 0;
    int64_t m_frames = 0;
    int32_t m_channels = 1;
    int32_t m_frequency = 44100;
    Audio::WavReader::Format m_format;
};
} // namespace Engine
