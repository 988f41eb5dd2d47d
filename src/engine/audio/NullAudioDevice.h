#pragma once
#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <vector>

namespace Engine::Audio
{
// The device of tests and of machines without sound: it mixes on the main thread, as much as each
// frame's length asks for, and can keep what it mixed so a test reads the output.
class NullAudioDevice final : public AudioDevice
{
public:
    explicit NullAudioDevice(int32_t sampleRate = REFERENCE_RATE) : m_sampleRate(sampleRate) {}

    void Start(VoiceMixer& mixer) override { m_mixer = &mixer; }
    void Stop() override { m_mixer = nullptr; }
    void Pump(double seconds) override;
    int32_t SampleRate() const override { return m_sampleRate; }
    std::string Name() const override { return "null"; }

    // Mixes this many frames now, outside the frame loop's pace.
    void Render(int64_t frames);
    // Keeps every mixed frame from now on (interleaved stereo) until StopCapture.
    void StartCapture() { m_capturing = true; }
    void StopCapture() { m_capturing = false; }
    bool Capturing() const { return m_capturing; }
    // The frames kept so far, which are then forgotten.
    std::vector<float> TakeCaptured();
    int64_t FramesRendered() const { return m_framesRendered; }

    static constexpr int32_t REFERENCE_RATE = 44100;

private:
    VoiceMixer* m_mixer = nullptr;
    int32_t m_sampleRate;
    double m_owed = 0.0; // fraction of a frame carried from one pump to the next
    int64_t m_framesRendered = 0;
    bool m_capturing = false;
    std::vector<float> m_buffer;
    std::vector<float> m_captured;
};
} // namespace Engine::Audio
