#pragma once
#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{
// The sound card through SDL: the audio subsystem is brought up here, a stereo float device opened at
// the requested rate, and the mixer called from SDL's audio thread. When no real device opens, SDL's
// dummy driver takes its place (the game runs silently) and the log says so once.
class SdlAudioDevice final : public Audio::AudioDevice
{
public:
    explicit SdlAudioDevice(int32_t sampleRate = 44100, int32_t bufferFrames = 1024);
    ~SdlAudioDevice() override;

    // False when not even the dummy driver opened; the caller then mixes without a device.
    bool Open();
    void Start(Audio::VoiceMixer& mixer) override;
    void Stop() override;
    int32_t SampleRate() const override { return m_sampleRate; }
    std::string Name() const override { return m_driver; }
    bool IsDummy() const { return m_driver == "dummy"; }
    // The fallback is announced once per process; tests that look for the notice start afresh.
    static void ResetFallbackNoticeForTesting();

private:
    static void Callback(void* user, uint8_t* stream, int length);
    bool TryOpen(int32_t bufferFrames, std::string& error);

    int32_t m_sampleRate;
    int32_t m_bufferFrames;
    uint32_t m_device = 0;
    bool m_subsystemUp = false;
    std::string m_driver;
    Audio::VoiceMixer* m_mixer = nullptr;
};
} // namespace Engine
