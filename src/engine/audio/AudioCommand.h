#pragma once
#include <cstdint>

namespace Engine::Audio
{
struct ClipData;

// One instruction from the main thread to the audio thread. Plain data, copied into the queue.
struct AudioCommand
{
    enum class Type : uint8_t
    {
        SetClip,      // source, clip
        SetVolume,    // source, value
        SetPitch,     // source, value
        SetLoop,      // source, flag
        SetGroup,     // source, group
        Play,         // source, frames = delay in device frames
        Stop,         // source (its one-shots too)
        Pause,        // source
        UnPause,      // source
        SetTime,      // source, value = seconds into the clip
        PlayOneShot,  // source, clip, value = volume scale
        Release,      // source: back to defaults, silent
        SetGroupGain, // group, value = linear gain, flag = jump (no ramp)
        ForgetClip,   // clip: every voice playing it stops and lets go of it
        ForgetGroup,  // group: sources routed to it go straight to the output
    };

    Type type = Type::Stop;
    bool flag = false;
    int32_t source = -1;
    int32_t group = -1;
    uint64_t sequence = 0; // set by the sender; every command has a larger one than the last
    const ClipData* clip = nullptr;
    double value = 0.0;
    uint64_t frames = 0;
};
} // namespace Engine::Audio
