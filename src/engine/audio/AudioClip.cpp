#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipData.h"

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
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(m_encoded.data());
        m_data = std::make_unique<Audio::ClipData>(
            Audio::WavReader::Decode(std::span(bytes, m_encoded.size()), m_format));
        std::string().swap(m_encoded);
    }
    return m_data.get();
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
