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
// header is checked when it loads and its samples are decoded once, front to back, into a buffer of the
// clip's whole size: by load work steps after the load (SceneManager::QueueLoadWork, within the load
// budget) and, once it plays, by the audio system at every frame end. So loading a scene that names many
// sounds decodes none of them in the load itself, and a play before the decoding is through decodes
// only a short head past where it starts.
class AudioClip final : public Object
{
    ENGINE_TYPE(Engine::AudioClip, Engine::Object)

public:
    // What a play of a partly decoded clip decodes past its start at once. A voice then has this lead
    // over the decoding, which each frame end extends by more than a frame of playback at the top
    // pitch: it covers the device's first buffer (23 ms) and a main thread held up for several frames
    // at the top pitch, and decoding it takes a few tens of microseconds.
    static constexpr double PLAY_HEAD_SECONDS = 0.25;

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

    // The sample buffer, allocated whole at the first call; its readyFrames tell how much of it is
    // decoded. It stays the same buffer for the clip's life.
    const Audio::ClipData* Internal_Data() const;
    // Every frame decoded.
    bool Internal_Decoded() const;
    // Decodes up to `samples` more samples of a loaded file (a load work step); true while some are
    // left. Nothing for a clip already decoded.
    bool Internal_DecodeStep(size_t samples) const;
    // A voice is about to read from `frame`: decodes PLAY_HEAD_SECONDS past it now and, while frames
    // are left, has the audio system decode further at each frame end.
    void Internal_PrepareToPlay(double frame);
    // Decodes up to `frames` more frames (the audio system, for a clip that plays); true while some are
    // left.
    bool Internal_DecodeAhead(int64_t frames) const;

private:
    void Allocate() const;
    // Decodes the samples up to `end` (interleaved, over every channel) and publishes the whole frames.
    void DecodeTo(size_t end) const;

    mutable std::unique_ptr<Audio::ClipData> m_data;
    mutable std::string m_encoded;       // until wholly decoded
    mutable size_t m_decodedSamples = 0; // main thread's count; the audio thread reads m_data's
    uint64_t m_decodingSystem = 0;       // the audio system that decodes ahead of this clip's voices
    int64_t m_frames = 0;
    int32_t m_channels = 1;
    int32_t m_frequency = 44100;
    Audio::WavReader::Format m_format;
};
} // namespace Engine
