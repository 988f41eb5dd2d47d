/*
 * Turns bytes into Base64 text and back, three bytes against four characters. Encode appends to
 * its output, while Decode overwrites it and reads through a 256-entry table built at compile
 * time. Decode's result counts only when it returns true, since an early false leaves the output
 * at its working size.
 */
#include "core/save_data/Base64.h"

#include <array>
#include <cstdint>

namespace PXCore::SaveData
{
namespace
{
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// These three markers lie above 63, so a single comparison tells them from sextet values.
constexpr uint8_t INVALID = 0xFF;
constexpr uint8_t SKIP = 0xFE;
constexpr uint8_t PAD = 0xFD;

constexpr std::array<uint8_t, 256> BuildDecodeTable()
{
    std::array<uint8_t, 256> table{};
    for (uint8_t& entry : table)
        entry = INVALID;
    for (uint8_t i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(ALPHABET[i])] = i;
    table[' '] = table['\t'] = table['\n'] = table['\r'] = SKIP;
    table['='] = PAD;
    return table;
}

constexpr std::array<uint8_t, 256> DECODE = BuildDecodeTable();
} // namespace

void Base64::Encode(std::string_view bytes, std::string& out)
{
    const size_t start = out.size();
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.resize(start + (bytes.size() + 2) / 3 * 4);
    char* put = out.data() + start;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3)
    {
        const uint32_t group = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        put[0] = ALPHABET[(group >> 18) & 63];
        put[1] = ALPHABET[(group >> 12) & 63];
        put[2] = ALPHABET[(group >> 6) & 63];
        put[3] = ALPHABET[group & 63];
        put += 4;
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0)
    {
        // With one byte left, in[i + 1] would lie past the end, so zero bits stand in. "M" (77)
        // gives sextets 19 and 16, hence "TQ==".
        const uint32_t group = (uint32_t(in[i]) << 16) | (rest == 2 ? uint32_t(in[i + 1]) << 8 : 0);
        put[0] = ALPHABET[(group >> 18) & 63];
        put[1] = ALPHABET[(group >> 12) & 63];
        put[2] = rest == 2 ? ALPHABET[(group >> 6) & 63] : '=';
        put[3] = '=';
    }
}

bool Base64::Decode(std::string_view text, std::string& out)
{
    // Room for the largest possible result, so the loop can write without checks; the final resize
    // trims it.
    out.resize(text.size() / 4 * 3 + 3);
    char* put = out.data();
    uint32_t group = 0;
    int filled = 0;  // sextets in the current group
    int padding = 0; // '=' of the last group; negative once it is complete
    for (const char c : text)
    {
        const uint8_t code = DECODE[static_cast<unsigned char>(c)];
        if (code < 64)
        {
            // Catches data after padding, both inside a group ("TQ=A") and after a finished one,
            // where padding is -1.
            if (padding != 0)
                return false;
            group = (group << 6) | code;
            if (++filled == 4)
            {
                put[0] = static_cast<char>(group >> 16);
                put[1] = static_cast<char>(group >> 8);
                put[2] = static_cast<char>(group);
                put += 3;
                group = 0;
                filled = 0;
            }
        }
        else if (code == PAD)
        {
            // "xx==" or "xxx=": padding completes a group of two or three sextets.
            if (padding < 0 || filled + padding < 2 || filled + padding >= 4)
                return false;
            ++padding;
            if (filled + padding == 4)
            {
                // Moves the bits to where a full group has them. For "TQ==" the group is 19 * 64 +
                // 16 = 1232; shifted by 12, its top byte is 77, "M".
                group <<= 6 * padding;
                *put++ = static_cast<char>(group >> 16);
                if (padding == 1)
                    *put++ = static_cast<char>(group >> 8);
                filled = 0;
                padding = -1;
            }
        }
        else if (code != SKIP)
            return false;
    }
    out.resize(static_cast<size_t>(put - out.data()));
    // A group left open, as in "TWE" or "TQ=", fails here. Empty text succeeds with no bytes.
    return filled == 0 && padding <= 0;
}
} // namespace PXCore::SaveData
