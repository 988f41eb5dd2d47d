/*
 * Turns elapsed seconds into whole stereo frames and pulls them from the mixer in bounded chunks,
 * keeping a copy while capture is on.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace Engine::Audio
{
namespace
{
constexpr int64_t CHUNK_FRAMES = 512;
}

void NullAudioDevice::Pump(double seconds)
{
    if (seconds <= 0.0)
        return;
    // At 44100 Hz a pump of 0.0001 s owes 4.41 frames: 4 are mixed now and 0.41 is carried to the
    // next pump.
    m_owed += seconds * m_sampleRate;
    const double whole = std::floor(m_owed);
    m_owed -= whole;
    Render(static_cast<int64_t>(whole));
}

void NullAudioDevice::Render(int64_t frames)
{
    if (!m_mixer || frames <= 0)
        return;
    m_buffer.resize(static_cast<size_t>(CHUNK_FRAMES) * 2);
    while (frames > 0)
    {
        const int64_t n = std::min(frames, CHUNK_FRAMES);
        m_mixer->Render(m_buffer.data(), static_cast<int32_t>(n));
        if (m_capturing)
            m_captured.insert(m_captured.end(), m_buffer.begin(), m_buffer.begin() + 2 * n);
        m_framesRendered += n;
        frames -= n;
    }
}

std::vector<float> NullAudioDevice::TakeCaptured()
{
    std::vector<float> out;
    out.swap(m_captured);
    return out;
}
} // namespace Engine::Audio
