#pragma once
#include <cstdint>
#include <string>

namespace Engine::Audio
{
class VoiceMixer;

// Where mixed sound goes. A device calls VoiceMixer::Render for every buffer it needs, on whatever
// thread it owns; the main thread never waits for it.
class AudioDevice
{
public:
    virtual ~AudioDevice() = default;
    // Begins pulling buffers from the mixer, which outlives the device.
    virtual void Start(VoiceMixer& mixer) = 0;
    // No more calls into the mixer after this returns.
    virtual void Stop() = 0;
    // Called once per frame on the main thread with the frame's real length; a device that has no
    // clock of its own (the null device) mixes here.
    virtual void Pump(double seconds) {}
    virtual int32_t SampleRate() const = 0;
    virtual std::string Name() const = 0;
};
} // namespace Engine::Audio
