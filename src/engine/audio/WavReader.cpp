/*
 * Turns the bytes of a WAV file into interleaved float samples in two stages. Inspect walks the
 * chunks and checks the header into a Format; Decode and DecodeRange then convert samples by it,
 * and Read does both. Format keeps an offset instead of a pointer, so it can be stored and the
 * samples decoded later in pieces, provided the same bytes are passed again.
 */
#include "engine/audio/WavReader.h"

#include <cstring>
#include <stdexcept>

namespace Engine::Audio
{
namespace
{
constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Built byte by byte, so neither the alignment of p nor the host's byte order matters.
uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p)
{
    // Widened before shifting, because a top byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

[[noreturn]] void Fail(const std::string& label, const std::string& problem)
{
    throw std::runtime_error(label + ": " + problem);
}

// Relies on Inspect having accepted the format and bits pair; the fall-through cases check
// nothing. Integers are divided by half their range, so 16-bit -32768 gives -1.0 and 16384 gives
// 0.5.
float DecodeSample(const uint8_t* p, uint16_t format, uint16_t bits)
{
    if (format == FORMAT_FLOAT)
    {
        if (bits == 32)
        {
            float v;
            // Copied because p may not be aligned for a float.
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        double v;
        std::memcpy(&v, p, sizeof v);
        return static_cast<float>(v);
    }
    switch (bits)
    {
    case 8: // unsigned, centred on 128
        return (static_cast<int32_t>(p[0]) - 128) / 128.0f;
    case 16:
        return static_cast<int16_t>(U16(p)) / 32768.0f;
    case 24:
    {
        int32_t v = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
        // Extends the sign of the 24-bit value: 0xFFFFFF is 16777215, less 16777216 gives -1.
        if (v & 0x800000)
            v -= 0x1000000;
        return v / 8388608.0f;
    }
    default:
        return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
    }
}
} // namespace

ClipData WavReader::Read(std::span<const uint8_t> bytes, const std::string& label)
{
    return Decode(bytes, Inspect(bytes, label));
}

WavReader::Format WavReader::Inspect(std::span<const uint8_t> bytes, const std::string& label)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        Fail(label, "not a RIFF/WAVE file");

    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;

    size_t at = 12;
    // Guarantees a whole chunk header, and keeps the subtraction for `available` from wrapping
    // below zero.
    while (at + 8 <= bytes.size())
    {
        const uint8_t* chunk = bytes.data() + at;
        const size_t size = U32(chunk + 4);
        const size_t available = bytes.size() - (at + 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (size < 16 || size > available)
                Fail(label, "the format chunk is too short");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            blockAlign = U16(chunk + 20);
            bits = U16(chunk + 22);
            if (format == FORMAT_EXTENSIBLE)
            {
                if (size < 40)
                    Fail(label, "the extensible format chunk is too short");
                format = U16(chunk + 8 + 24); // the sub-format GUID starts with the plain format code
            }
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            // Streaming writers leave the size at its maximum; take what the file holds.
            data = chunk + 8;
            dataSize = size < available ? size : available;
            // The walk ends at the first data chunk, so a format chunk after it is not seen.
            break;
        }
        // A chunk of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1); // chunks are padded to an even length
    }

    if (!haveFormat)
        Fail(label, "no format chunk before the sample data");
    // An empty data chunk still sets the pointer, so it passes and yields zero frames.
    if (!data)
        Fail(label, "no sample data");
    if (format != FORMAT_PCM && format != FORMAT_FLOAT)
        Fail(label,
             "sample format " + std::to_string(format) + " is not supported (integer PCM or float only)");
    const bool bitsOk = format == FORMAT_FLOAT ? (bits == 32 || bits == 64)
                                               : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bitsOk)
        Fail(label, std::to_string(bits) + "-bit samples are not supported in this format");
    if (channels < 1 || channels > 2)
        Fail(label, std::to_string(channels) + " channels are not supported (mono or stereo only)");
    if (rate < 1000 || rate > 384000)
        Fail(label, "sample rate " + std::to_string(rate) + " Hz is out of range");
    const size_t bytesPerSample = bits / 8;
    // Decoding steps by bytesPerSample with no gaps, so a frame must be exactly its samples: 4
    // bytes for 16-bit stereo. This also rules out a zero blockAlign.
    if (blockAlign != bytesPerSample * channels)
        Fail(label, "the block size does not match the channels and bits");

    Format out;
    out.code = format;
    out.channels = channels;
    out.bits = bits;
    out.blockAlign = blockAlign;
    out.rate = rate;
    out.dataOffset = static_cast<size_t>(data - bytes.data());
    out.dataSize = dataSize;
    return out;
}

ClipData WavReader::Decode(std::span<const uint8_t> bytes, const Format& format)
{
    ClipData clip;
    clip.channels = format.channels;
    clip.sampleRate = static_cast<int32_t>(format.rate);
    // Frames() rounds down, so a cut-off last frame is dropped: 10 data bytes at 4 per frame give
    // 2 frames.
    clip.samples.resize(static_cast<size_t>(format.Frames()) * format.channels);
    DecodeRange(bytes, format, 0, clip.samples);
    return clip;
}

void WavReader::DecodeRange(std::span<const uint8_t> bytes, const Format& format, size_t first,
                            std::span<float> out)
{
    const size_t bytesPerSample = format.bits / 8;
    const size_t count = static_cast<size_t>(format.Frames()) * format.channels;
    // Compared by subtraction so that a huge `first` cannot wrap the sum: with 100 samples, first
    // 90 and room for 20, 20 > 10 throws.
    if (first > count || out.size() > count - first)
        throw std::out_of_range("WavReader::DecodeRange: samples " + std::to_string(first) + " to " +
                                std::to_string(first + out.size()) + " of " + std::to_string(count));
    // Catches a Format used with a shorter buffer than the one it was read from.
    if (format.dataOffset + count * bytesPerSample > bytes.size())
        throw std::out_of_range("WavReader::Decode: the format's samples run past the " +
                                std::to_string(bytes.size()) + " bytes given");
    // `first` counts single samples, not frames, so a stereo range may begin on the right channel.
    const uint8_t* data = bytes.data() + format.dataOffset + first * bytesPerSample;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = DecodeSample(data + i * bytesPerSample, format.code, format.bits);
}
} // namespace Engine::Audio
