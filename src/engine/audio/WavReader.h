#pragma once
#include "engine/audio/ClipData.h"

#include <cstdint>
#include <span>
#include <string>

namespace Engine::Audio
{
// Decodes RIFF/WAVE files: integer PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits, plain
// or in the extensible header, mono or stereo. Throws std::runtime_error with one line naming what is
// wrong; `label` names the file in it.
class WavReader
{
public:
    static ClipData Read(std::span<const uint8_t> bytes, const std::string& label);
};
} // namespace Engine::Audio
