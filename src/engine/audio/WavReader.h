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
    // What the header says, checked; the samples are the bytes [dataOffset, dataOffset + dataSize).
    struct Format
    {
        uint16_t code = 0; // integer PCM or float
        uint16_t channels = 0;
        uint16_t bits = 0;
        uint16_t blockAlign = 0;
        uint32_t rate = 0;
        size_t dataOffset = 0;
        size_t dataSize = 0;

        int64_t Frames() const { return blockAlign ? static_cast<int64_t>(dataSize / blockAlign) : 0; }
    };

    static ClipData Read(std::span<const uint8_t> bytes, const std::string& label);
    // The header alone: cheap, and it finds every fault Read would.
    static Format Inspect(std::span<const uint8_t> bytes, const std::string& label);
    // The samples of bytes that Inspect accepted as `format`.
    static ClipData Decode(std::span<const uint8_t> bytes, const Format& format);
    // Samples first .. first + out.size() (interleaved, counted over every channel) into `out`;
    // std::out_of_range past the format's samples or the bytes given.
    static void DecodeRange(std::span<const uint8_t> bytes, const Format& format, size_t first,
                            std::span<float> out);
};
} // namespace Engine::Audio
