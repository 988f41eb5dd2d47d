/*
 * Checks Base64 coding and gzip compression apart, and once chained: a stream made by GNU gzip is
 * held as Base64 text, decoded, then decompressed. Other gzip tests build their input with
 * Compressed and either read it back or alter chosen bytes and expect GZip::Error. Decompress
 * takes the largest allowed output size as its third argument, so tests that are not about that
 * limit pass NO_LIMIT.
 */
#include "core/save_data/Base64.h"
#include "core/save_data/GZip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

using PXCore::SaveData::Base64;
using PXCore::SaveData::GZip;

namespace
{
constexpr size_t NO_LIMIT = SIZE_MAX;

// Reads four bytes, lowest first, as gzip stores its trailer numbers. The cast to unsigned char
// keeps a byte of 0x80 or more from being sign-extended into the higher bits. Bytes 2C 01 00 00
// give 0x2C + (0x01 << 8) = 300.
uint32_t LittleEndian32(const std::string& bytes, size_t at)
{
    const auto b = [&](size_t i) { return uint32_t(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

std::string Compressed(const std::string& text)
{
    std::string out;
    GZip::Compress(text, out);
    return out;
}

// GNU gzip -9 of a file named inner.json (name and time in the header) holding
// {"current_xp": 12, "upgrade_decayspeed": 0.25, "simple_bank_money": "12345678901234"}.
const char* const GNU_GZIP_BASE64 = "H4sICL+5K2sCA2lubmVyLmpzb24Aq1ZKLi0qSs0r\n"
                                    "ia8oULJSMDTSUVAqLUgvSkxJjU9JTU6sLC5ITU0B\n"
                                    "yhjoGZkC5YozcwtyUuOTEvOy43Pz81IrgVJKhkbG\n"
                                    "JqZm5haWBiCWUi0A9anqs1UAAAA=";
} // namespace

TEST(Base64, EncodesAndDecodesTheStandardVectors)
{
    // Lengths 0 to 6 cover each padding case: one leftover byte gives two '=' signs, two give one,
    // none gives none. The last row has bytes above 0x7F and yields + and /.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF\xBF", "+/+/"},
    };
    for (const auto& [bytes, text] : vectors)
    {
        std::string encoded;
        Base64::Encode(bytes, encoded);
        EXPECT_EQ(encoded, text);
        std::string decoded;
        EXPECT_TRUE(Base64::Decode(text, decoded)) << text;
        EXPECT_EQ(decoded, bytes) << text;
    }
}

TEST(Base64, SkipsLineBreaksAndRejectsEverythingElseOutsideTheAlphabet)
{
    std::string decoded;
    EXPECT_TRUE(Base64::Decode("Zm9v\r\nYmFy\n Zm8=\n", decoded));
    EXPECT_EQ(decoded, "foobarfo");

    for (const char* bad :
         {"Zg=", "Zg", "Z===", "Zg==Zg==", "Zm9v!", "Zm-v", "Zm_v", "=Zm9", "Zm=v", "Zm9vY"})
        EXPECT_FALSE(Base64::Decode(bad, decoded)) << bad;
}

TEST(GZip, WritesARealGZipStreamWithCrcAndLength)
{
    const std::string text = R"({"stats_boot_count":2,"current_install_version":"0.0.1.0"})";
    const std::string stream = Compressed(text);
    // A gzip member has at least a 10-byte header and an 8-byte trailer, so from 18 bytes on the
    // reads below stay inside the string.
    ASSERT_GE(stream.size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>(stream[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(stream[1]), 0x8b);
    EXPECT_EQ(static_cast<unsigned char>(stream[2]), 8); // deflate
    const uint32_t crc =
        crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    EXPECT_EQ(LittleEndian32(stream, stream.size() - 8), crc);
    EXPECT_EQ(LittleEndian32(stream, stream.size() - 4), text.size());

    std::string back;
    GZip::Decompress(stream, back, NO_LIMIT);
    EXPECT_EQ(back, text);
}

TEST(GZip, RoundTripsEmptyAndLargeTexts)
{
    std::string large;
    // 7919 leaves 15 modulo 26, so the letters run a, p, e, t and visit the whole alphabet every
    // 26 steps. The largest product, 199999 * 7919 = 1583792081, still fits a 32-bit int.
    for (int i = 0; i < 200000; ++i)
        large += static_cast<char>('a' + (i * 7919) % 26);
    for (const std::string& text : {std::string(), std::string(1, '\0'), large})
    {
        // The old content must be replaced, not appended to, even when the decompressed text is
        // empty.
        std::string back = "left over";
        GZip::Decompress(Compressed(text), back, NO_LIMIT);
        EXPECT_EQ(back, text);
    }
}

TEST(GZip, ReadsStreamsOfOtherToolsAndConcatenatedMembers)
{
    std::string stream;
    ASSERT_TRUE(Base64::Decode(GNU_GZIP_BASE64, stream));
    std::string text;
    GZip::Decompress(stream, text, NO_LIMIT);
    EXPECT_EQ(text,
              R"({"current_xp": 12, "upgrade_decayspeed": 0.25, "simple_bank_money": "12345678901234"})");

    GZip::Decompress(Compressed("first,") + Compressed("second"), text, NO_LIMIT);
    EXPECT_EQ(text, "first,second");
}

TEST(GZip, DamagedStreamsAreErrors)
{
    const std::string good = Compressed("a bucket's inner text, long enough to have a few deflate codes");
    std::string badCrc = good;
    // The trailer holds the CRC in bytes size-8 to size-5, then the length. Position size-6 thus
    // hits the CRC alone and size-1 the length alone.
    badCrc[badCrc.size() - 6] ^= 0x01;
    std::string badLength = good;
    badLength[badLength.size() - 1] ^= 0x01;
    std::string badData = good;
    badData[12] ^= 0x5A;
    std::string zlibNotGzip;
    {
        const std::string text = "not gzip";
        uLongf size = compressBound(static_cast<uLong>(text.size()));
        zlibNotGzip.resize(size);
        compress(reinterpret_cast<Bytef*>(zlibNotGzip.data()), &size,
                 reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()));
        zlibNotGzip.resize(size);
    }
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not a stream", "plain text, not compressed at all"},
        {"cut short", good.substr(0, good.size() - 5)},
        {"header only", good.substr(0, 10)},
        {"wrong CRC", badCrc},
        {"wrong length", badLength},
        {"damaged data", badData},
        {"zlib wrapper", zlibNotGzip},
        {"bytes after the end", good + "garbage at the end"},
    };
    for (const auto& [what, stream] : cases)
    {
        std::string out;
        EXPECT_THROW(GZip::Decompress(stream, out, NO_LIMIT), GZip::Error) << what;
    }
}

TEST(GZip, DecompressionStopsAtItsLimit)
{
    const std::string text(100000, 'z'); // shrinks about 1000:1, as a bomb does
    const std::string stream = Compressed(text);
    std::string out;
    GZip::Decompress(stream, out, text.size());
    EXPECT_EQ(out, text);
    // One byte too few is enough to fail. In the two-member case below, the first 100000 bytes fit
    // under 100001 and the second member passes it, so a count restarted for each member would
    // miss it.
    EXPECT_THROW(GZip::Decompress(stream, out, text.size() - 1), GZip::Error);
    // The limit holds across members too.
    EXPECT_THROW(GZip::Decompress(stream + stream, out, text.size() + 1), GZip::Error);
}
