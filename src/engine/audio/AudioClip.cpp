#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipData.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace Engine
{
AudioClip::AudioClip() : m_data(std::make_unique<Audio::ClipData>()) {}

AudioClip::AudioClip(Audio::ClipData data)
    : m_data(std::make_unique<Audio::ClipData>(std::move(data))), m_frames(m_data->Frames()),
      m_channels(m_data->channels), m_frequency(m_data->sampleRate)
{
}

AudioClip::AudioClip(std::string encoded, const Audio::WavReader::Format& format)
    : m_encoded(std::move(encoded)), m_frames(format.Frames()), m_channels(format.channels),
      m_frequency(static_cast<int32_t>(format.rate)), m_format(format)
{
}

const Audio::ClipData* AudioClip::Internal_Data() const
{
    if (!m_data)
        Internal_DecodeStep(SIZE_MAX);
    return m_data.get();
}

bool AudioClip::Internal_DecodeStep(size_t samples) const
{
    if (m_data)
        return false;
    if (!m_partial)
    {
        m_partial = std::make_unique<Audio::ClipData>();
        m_partial->channels = m_format.channels;
        m_partial->sampleRate = static_cast<int32_t>(m_format.rate);
        m_partial->samples.resize(static_cast<size_t>(m_format.Frames()) * m_format.channels);
        m_partialDone = 0;
    }
    std::vector<float>& out = m_partial->samples;
    const size_t count = std::min(samples, out.size() - m_partialDone);
    Audio::WavReader::DecodeRange(
        std::span(reinterpret_cast<const uint8_t*>(m_encoded.data()), m_encoded.size()), m_format,
        m_partialDone, std::span(out.data() + m_partialDone, count));
    m_partialDone += count;
    if (m_partialDone < out.size())
        return true;
    // Whole: only now does the audio thread get to see the samples.
    m_data = std::move(m_partial);
    std::string().swap(m_encoded);
    return false;
}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int32_t channels,
                                             int32_t frequency)
{
    if (channels < 1 || channels > 2)
        throw std::out_of_range("AudioClip::Create: " + std::to_string(channels) + " channels (1 or 2 only)");
    if (frequency <= 0)
        throw std::out_of_range("AudioClip::Create: frequency " + std::to_string(frequency) + " Hz");
    Audio::ClipData data;
    data.samples = std::move(samples);
    data.samples.resize(data.samples.size() - data.samples.size() % static_cast<size_t>(channels));
    data.channels = channels;
    data.sampleRate = frequency;
    auto clip = std::make_unique<AudioClip>(std::move(data));
    clip->SetName(std::move(name));
    return clip;
}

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
