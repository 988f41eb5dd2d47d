/*
 * Keeps a sound as encoded wav bytes, as decoded samples, or as both while decoding is under way.
 * Allocate makes the full-size buffer, and DecodeTo fills it front to back, then raises
 * readyFrames so the audio thread knows how far it may read. The load steps, the decode-ahead and
 * the play preparation all go through DecodeTo and share m_decodedSamples. They are const because
 * they change only mutable members; length and format stay fixed.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace Engine
{
AudioClip::AudioClip() : m_data(std::make_unique<Audio::ClipData>()) {}

// m_data is declared before the other members, so it is built first and they read from it, not
// from the moved-out argument.
AudioClip::AudioClip(Audio::ClipData data)
    : m_data(std::make_unique<Audio::ClipData>(std::move(data))), m_decodedSamples(m_data->samples.size()),
      m_frames(m_data->Frames()), m_channels(m_data->channels), m_frequency(m_data->sampleRate)
{
}

AudioClip::AudioClip(std::string encoded, const Audio::WavReader::Format& format)
    : m_encoded(std::move(encoded)), m_frames(format.Frames()), m_channels(format.channels),
      m_frequency(static_cast<int32_t>(format.rate)), m_format(format)
{
}

// Does nothing once a buffer exists, which keeps the pointer handed out by Internal_Data stable.
void AudioClip::Allocate() const
{
    if (m_data)
        return;
    auto data = std::make_unique<Audio::ClipData>();
    data->channels = m_format.channels;
    data->sampleRate = static_cast<int32_t>(m_format.rate);
    data->samples.resize(static_cast<size_t>(m_format.Frames()) * m_format.channels);
    data->readyFrames.store(0, std::memory_order_relaxed);
    m_decodedSamples = 0;
    m_data = std::move(data);
    // A file without samples counts as decoded at once, so no later step would reach DecodeTo;
    // this call marks it ready and frees the encoded bytes.
    if (m_data->samples.empty())
        DecodeTo(0);
}

const Audio::ClipData* AudioClip::Internal_Data() const
{
    Allocate();
    return m_data.get();
}

bool AudioClip::Internal_Decoded() const
{
    return m_data && m_decodedSamples == m_data->samples.size();
}

// Needs Allocate first. An `end` at or below m_decodedSamples decodes nothing, so no sample is
// written twice.
void AudioClip::DecodeTo(size_t end) const
{
    Audio::Samples& out = m_data->samples;
    end = std::min(end, out.size());
    if (end > m_decodedSamples)
    {
        Audio::WavReader::DecodeRange(
            std::span(reinterpret_cast<const uint8_t*>(m_encoded.data()), m_encoded.size()), m_format,
            m_decodedSamples, std::span(out.data() + m_decodedSamples, end - m_decodedSamples));
        m_decodedSamples = end;
    }
    // The division drops a half-decoded frame: 5 stereo samples publish 2 frames, and the fifth
    // waits for its partner.
    if (m_decodedSamples < out.size())
    {
        // Release: a voice that sees the count sees the samples below it.
        m_data->readyFrames.store(
            static_cast<int64_t>(m_decodedSamples / static_cast<size_t>(m_data->channels)),
            std::memory_order_release);
        return;
    }
    m_data->readyFrames.store(Audio::ClipData::ALL_READY, std::memory_order_release);
    std::string().swap(m_encoded);
}

bool AudioClip::Internal_DecodeStep(size_t samples) const
{
    if (Internal_Decoded())
        return false;
    Allocate();
    // Capping the step at the buffer size keeps a huge `samples` from overflowing the sum.
    DecodeTo(m_decodedSamples + std::min(samples, m_data->samples.size()));
    return !Internal_Decoded();
}

bool AudioClip::Internal_DecodeAhead(int64_t frames) const
{
    // A negative count must become 0 before the cast, which would turn it into a huge step.
    return Internal_DecodeStep(static_cast<size_t>(std::max<int64_t>(frames, 0)) *
                               static_cast<size_t>(m_channels));
}

// From frame 0 at 44100 Hz this asks for 11025 + 1 frames, or 22052 samples in stereo. A start
// deep in the clip also decodes everything before it.
void AudioClip::Internal_PrepareToPlay(double frame)
{
    if (Internal_Decoded())
        return;
    Allocate();
    // One frame more than the head: the voice interpolates towards the next frame.
    const double end = std::ceil(std::max(0.0, frame) + PLAY_HEAD_SECONDS * m_frequency) + 1.0;
    DecodeTo(static_cast<size_t>(std::min(end, static_cast<double>(m_frames))) * m_data->channels);
    Audio::AudioSystem* system = Audio::AudioSystem::Current();
    // Comparing generations queues the clip once per audio system, however often it is played.
    if (!Internal_Decoded() && system && system->Generation() != m_decodingSystem)
    {
        system->DecodeAhead(*this);
        m_decodingSystem = system->Generation();
    }
}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int32_t channels,
                                             int32_t frequency)
{
    if (channels < 1 || channels > 2)
        throw std::out_of_range("AudioClip::Create: " + std::to_string(channels) + " channels (1 or 2 only)");
    if (frequency <= 0)
        throw std::out_of_range("AudioClip::Create: frequency " + std::to_string(frequency) + " Hz");
    Audio::ClipData data;
    // Drops an incomplete last frame: 5 samples in stereo keep 4.
    const size_t whole = samples.size() - samples.size() % static_cast<size_t>(channels);
    data.samples.assign(samples.begin(), samples.begin() + static_cast<ptrdiff_t>(whole));
    data.channels = channels;
    data.sampleRate = frequency;
    auto clip = std::make_unique<AudioClip>(std::move(data));
    clip->SetName(std::move(name));
    return clip;
}

// Ownership of the buffer moves to the audio system; without one, the unique_ptr frees it here.
AudioClip::~AudioClip()
{
    // A clip never played has nothing a voice could be reading.
    if (Audio::AudioSystem* system = Audio::AudioSystem::Current(); system && m_data)
        system->RetireClip(std::move(m_data));
}

float AudioClip::Length() const
{
    return m_frequency > 0 ? static_cast<float>(static_cast<double>(m_frames) / m_frequency) : 0.0f;
}

int64_t AudioClip::Samples() const
{
    return m_frames;
}
int32_t AudioClip::Channels() const
{
    return m_channels;
}
int32_t AudioClip::Frequency() const
{
    return m_frequency;
}
} // namespace Engine
