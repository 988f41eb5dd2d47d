/*
 * Builds small WAVE files in memory, byte by byte, and checks what the reader makes of them: the
 * decoded samples, decoding by ranges, files with a wrong size, and the errors for input it
 * refuses. A header structure and a payload go into one builder, which can also leave out a chunk
 * or falsify a field. Nearly every test file comes from it, so the reader also has to step over an
 * unknown chunk each time.
 */
#include "engine/audio/WavReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Engine::Audio::WavReader;

// Low byte first, as RIFF requires. Bits above the lowest 16 are dropped.
void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
// The low half goes first, so 44100 becomes 44 AC 00 00.
void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Writes exactly four characters with no terminator, so a short tag needs its padding, as the
// space in "fmt " shows.
void PutTag(std::vector<uint8_t>& b, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(tag[i]));
}

// The tests fill this by position, as in {1, 2, 22050, 16, true}, so changing the order of the
// fields changes the meaning of those lists.
struct Header
{
    // The WAVE format code: 1 is integer PCM and 3 is floating point.
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    bool extensible = false;
    // Added to the correct frame size, so any value but 0 writes a header that contradicts itself.
    int32_t blockAlignDelta = 0;
};

// A WAVE file around `payload`, with an odd-sized chunk before the data to exercise padding.
std::vector<uint8_t> Wav(const Header& s, const std::vector<uint8_t>& payload, bool withFormat = true,
                         bool withData = true)
{
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0); // not checked
    PutTag(b, "WAVE");
    PutTag(b, "junk");
    // The size gives 3 bytes and leaves out the pad. A reader that steps by the size alone would
    // look for the next tag one byte too early.
    Put32(b, 3);
    b.insert(b.end(), {1, 2, 3, 0}); // 3 bytes + pad
    if (withFormat)
    {
        PutTag(b, "fmt ");
        // The longer form is the 16 basic bytes, a 2-byte extension length and 22 bytes of
        // extension.
        Put32(b, s.extensible ? 40 : 16);
        // The code 0xFFFE says that the real format stands in the extension, where the sub-format
        // carries it.
        Put16(b, s.extensible ? 0xFFFE : s.format);
        Put16(b, s.channels);
        Put32(b, s.rate);
        Put32(b, s.rate * s.channels * s.bits / 8);
        // Bytes per frame: 16-bit stereo gives 4, and a delta of 1 makes it 5.
        Put16(b, static_cast<uint32_t>(s.channels * s.bits / 8 + s.blockAlignDelta));
        Put16(b, s.bits);
        if (s.extensible)
        {
            Put16(b, 22);
            Put16(b, s.bits);
            Put32(b, 0);
            Put16(b, s.format); // sub-format GUID, first two bytes
            // These bytes fill the sub-format up to its 16.
            for (int i = 0; i < 14; ++i)
                b.push_back(0);
        }
    }
    if (withData)
    {
        PutTag(b, "data");
        // No pad follows an odd payload here, so the reader must accept a file that ends right
        // after its data, as with the three 8-bit samples.
        Put32(b, static_cast<uint32_t>(payload.size()));
        b.insert(b.end(), payload.begin(), payload.end());
    }
    return b;
}

std::vector<uint8_t> Floats(const std::vector<float>& v)
{
    std::vector<uint8_t> b(v.size() * 4);
    // Copies the bits in the machine's own byte order, which agrees with the file's on
    // little-endian hardware.
    std::memcpy(b.data(), v.data(), b.size());
    return b;
}

TEST(WavReader, DecodesEverySupportedSampleFormatToFloat)
{
    struct Case
    {
        const char* name;
        Header header;
        std::vector<uint8_t> payload;
        std::vector<float> expected;
    };
    double d[2] = {0.25, -1.0};
    std::vector<uint8_t> doubles(sizeof d);
    std::memcpy(doubles.data(), d, sizeof d);
    // Integer samples are divided by half their range. 8-bit ones are unsigned around 128, so 255
    // gives 127/128 and 0 gives -1. In 24 bits, 0x400000 / 0x800000 is 0.5, and 0xC00000 must have
    // its sign extended to give -0.5.
    const Case cases[] = {
        {"8-bit unsigned", {1, 1, 8000, 8}, {128, 255, 0}, {0.0f, 127.0f / 128.0f, -1.0f}},
        {"16-bit", {1, 1, 44100, 16}, {0x00, 0x40, 0x00, 0x80}, {0.5f, -1.0f}},
        {"24-bit", {1, 1, 44100, 24}, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}, {0.5f, -0.5f}},
        {"32-bit", {1, 1, 44100, 32}, {0, 0, 0, 0x40, 0, 0, 0, 0x80}, {0.5f, -1.0f}},
        {"float", {3, 1, 48000, 32}, Floats({0.125f, -0.75f}), {0.125f, -0.75f}},
        {"double", {3, 1, 48000, 64}, doubles, {0.25f, -1.0f}},
        {"extensible 16-bit stereo", {1, 2, 22050, 16, true}, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
    };
    for (const Case& c : cases)
    {
        const auto clip = WavReader::Read(Wav(c.header, c.payload), c.name);
        EXPECT_EQ(clip.channels, c.header.channels) << c.name;
        EXPECT_EQ(clip.sampleRate, static_cast<int32_t>(c.header.rate)) << c.name;
        ASSERT_EQ(clip.samples.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_FLOAT_EQ(clip.samples[i], c.expected[i]) << c.name << " sample " << i;
    }
}

TEST(WavReader, TakesTheWholeFramesAStreamedFileHolds)
{
    // A writer that never came back to fill in the size leaves it at its maximum; an odd trailing byte
    // is half a frame.
    std::vector<uint8_t> file = Wav({1, 1, 44100, 16}, {0x00, 0x40, 0x00, 0x20, 0x11});
    // The payload is the last 5 bytes and its size field the 4 before them.
    const size_t sizeAt = file.size() - 5 - 4;
    file[sizeAt] = file[sizeAt + 1] = file[sizeAt + 2] = file[sizeAt + 3] = 0xFF;
    const auto clip = WavReader::Read(file, "streamed.wav");
    // Five bytes hold two whole 16-bit frames. The second is 0x2000, and 8192 / 32768 = 0.25.
    ASSERT_EQ(clip.Frames(), 2);
    EXPECT_FLOAT_EQ(clip.samples[1], 0.25f);
}

TEST(WavReader, DecodesARangeAsTheWholeDecodeHasItAndRefusesOnePastTheEnd)
{
    const std::vector<uint8_t> file =
        Wav({1, 2, 44100, 16}, {0x00, 0x40, 0x00, 0xC0, 0x00, 0x20, 0x00, 0xE0, 0x00, 0x10, 0x00, 0xF0});
    const WavReader::Format format = WavReader::Inspect(file, "range.wav");
    const auto whole = WavReader::Decode(file, format);
    ASSERT_EQ(whole.samples.size(), 6u);
    // In ranges that split a frame between its channels.
    std::vector<float> pieces(6, 9.0f);
    // Offsets count samples, not frames. The first three samples end after the left side of the
    // second frame, and the next call begins with its right side. The 9.0 the buffer starts with
    // cannot come from 16-bit data, so a sample left unwritten would show.
    WavReader::DecodeRange(file, format, 0, std::span(pieces.data(), 3));
    WavReader::DecodeRange(file, format, 3, std::span(pieces.data() + 3, 3));
    EXPECT_EQ(pieces, std::vector<float>(whole.samples.begin(), whole.samples.end()));
    std::vector<float> out(2);
    // Starting at 5 with room for two asks for samples 5 and 6, but the last is 5.
    EXPECT_THROW(WavReader::DecodeRange(file, format, 5, out), std::out_of_range);
    // A start beyond the end is refused even when nothing is asked for.
    EXPECT_THROW(WavReader::DecodeRange(file, format, 7, std::span(out.data(), 0)), std::out_of_range);
}

TEST(WavReader, RefusesWhatItCannotPlayWithOneLineNamingTheFile)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> file;
        const char* problem;
    };
    const std::vector<uint8_t> pcm = {0, 0};
    // Each row differs from a playable file in one respect. The last declares 5 bytes per frame
    // where 16-bit stereo needs 4.
    const Case cases[] = {
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF/WAVE file"},
        {"no format", Wav(Header{}, pcm, false, true), "no format chunk"},
        {"no data", Wav(Header{}, pcm, true, false), "no sample data"},
        {"compressed", Wav({2, 1, 44100, 4}, pcm), "sample format 2"},
        {"12-bit", Wav({1, 1, 44100, 12}, pcm), "12-bit"},
        {"16-bit float", Wav({3, 1, 44100, 16}, pcm), "16-bit"},
        {"six channels", Wav({1, 6, 44100, 16}, pcm), "6 channels"},
        {"silly rate", Wav({1, 1, 10, 16}, pcm), "sample rate 10 Hz"},
        {"block size", Wav({1, 2, 44100, 16, false, 1}, pcm), "block size"},
    };
    for (const Case& c : cases)
    {
        try
        {
            WavReader::Read(c.file, "Sounds/Broken.wav");
            ADD_FAILURE() << c.name << ": no error";
        }
        catch (const std::runtime_error& e)
        {
            const std::string message = e.what();
            EXPECT_NE(message.find("Sounds/Broken.wav: "), std::string::npos) << c.name << ": " << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << c.name << ": " << message;
            // The message has to stay on one line, whatever the problem was.
            EXPECT_EQ(message.find('\n'), std::string::npos) << c.name;
        }
    }
}
} // namespace
