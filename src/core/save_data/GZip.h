#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace PXCore::SaveData
{
// GZip streams (RFC 1952: header, deflate data, CRC-32 and length) through zlib, readable by any gzip
// tool. The zlib streams are made once per thread and reset for each call, so compressing a small
// bucket does not pay for setting up the compressor's tables every time.
class GZip
{
public:
    GZip() = delete;

    class Error : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // Replaces `out` with the GZip stream of `bytes`. Error when zlib fails (out of memory).
    static void Compress(std::string_view bytes, std::string& out);
    // Replaces `out` with the bytes of the stream; several members one after another are read as one
    // text, as gzip does. Error for anything that is not a complete, intact GZip stream (a bad header,
    // damaged data, a wrong CRC or length, a cut-off end, other bytes after it), and for a stream
    // that would grow beyond `maxBytes`: decompression stops there, so a small stream cannot make it
    // take more memory than that.
    static void Decompress(std::string_view stream, std::string& out, size_t maxBytes);
};
} // namespace PXCore::SaveData
