/*
 * Turns bytes into a GZip stream and back with zlib, working straight in the caller's string.
 * Compress and Decompress hand over to a per-thread Deflater or Inflater, whose Run resets the
 * zlib state, feeds it in chunks that fit zlib's uInt counters and trims the string to the bytes
 * produced. The input view must not point into the output string, which is resized or cleared
 * before the input is read.
 */
#include "core/save_data/GZip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace PXCore::SaveData
{
namespace
{
// windowBits 15 plus 16: write and read the GZip wrapper rather than the zlib one.
constexpr int GZIP_WINDOW_BITS = 15 + 16;
constexpr int MEMORY_LEVEL = 8;
constexpr size_t MAX_CHUNK = UINT_MAX;

std::string ZlibMessage(const z_stream& stream, int code)
{
    if (stream.msg)
        return stream.msg;
    return "zlib error " + std::to_string(code);
}

class Deflater
{
public:
    Deflater()
    {
        // A failure is only noted here and thrown by Run; the flag also keeps the destructor from
        // ending a stream that was never set up.
        m_ready = deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GZIP_WINDOW_BITS, MEMORY_LEVEL,
                               Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void Run(std::string_view bytes, std::string& out)
    {
        if (!m_ready)
            throw GZip::Error("GZip: the compressor could not be set up");
        if (deflateReset(&m_stream) != Z_OK)
            throw GZip::Error("GZip: the compressor could not be reset");
        // deflateBound gives the worst-case size for this input, so the buffer never grows in the
        // loop; the unused end is cut off afterwards.
        out.resize(deflateBound(&m_stream, static_cast<uLong>(bytes.size())));
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        m_stream.next_out = reinterpret_cast<Bytef*>(out.data());
        size_t inLeft = bytes.size();
        size_t outLeft = out.size();
        int code = Z_OK;
        do
        {
            const uInt inChunk = static_cast<uInt>(std::min(inLeft, MAX_CHUNK));
            const uInt outChunk = static_cast<uInt>(std::min(outLeft, MAX_CHUNK));
            m_stream.avail_in = inChunk;
            m_stream.avail_out = outChunk;
            // Z_FINISH goes in only when this chunk holds all the remaining input, because it
            // tells zlib to close the stream. Empty input has inLeft and inChunk both 0, so it
            // finishes at once and gives a valid stream of no bytes.
            code = deflate(&m_stream, inLeft == inChunk ? Z_FINISH : Z_NO_FLUSH);
            inLeft -= inChunk - m_stream.avail_in;
            outLeft -= outChunk - m_stream.avail_out;
        } while (code == Z_OK);
        if (code != Z_STREAM_END)
            throw GZip::Error("GZip: compression failed (" + ZlibMessage(m_stream, code) + ")");
        out.resize(out.size() - outLeft);
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

class Inflater
{
public:
    Inflater() { m_ready = inflateInit2(&m_stream, GZIP_WINDOW_BITS) == Z_OK; }
    ~Inflater()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    void Run(std::string_view stream, std::string& out, size_t maxBytes)
    {
        if (!m_ready)
            throw GZip::Error("GZip: the decompressor could not be set up");
        out.clear();
        // A header of 10 bytes and a trailer of 8 are the least a GZip stream can have; the check
        // also guarantees the 4 tail bytes read next.
        if (stream.size() < 18)
            throw GZip::Error("GZip: the stream is too short to be one");
        // The last member's length field (modulo 2^32) is a good first guess of the output size.
        const auto* tail = reinterpret_cast<const unsigned char*>(stream.data() + stream.size() - 4);
        // The field is little-endian: tail bytes 2C 01 00 00 give 44 + 256 = 300, so the buffer
        // starts at 301 bytes if neither other bound is lower. With several members it covers just
        // the last one, and the loop grows the buffer for the rest.
        const uint32_t lastLength = uint32_t(tail[0]) | (uint32_t(tail[1]) << 8) | (uint32_t(tail[2]) << 16) |
                                    (uint32_t(tail[3]) << 24);
        // Deflate shrinks by at most about 1032:1, which bounds a guess read from a damaged tail.
        const size_t guess = std::min({size_t(lastLength), stream.size() * 1032, maxBytes});
        out.resize(std::max<size_t>(guess + 1, 256));

        const unsigned char* in = reinterpret_cast<const unsigned char*>(stream.data());
        size_t inLeft = stream.size();
        size_t produced = 0;
        // Each pass reads one member. The reset makes inflate expect a new header, so stray bytes
        // after the last member end in an Error.
        while (inLeft > 0)
        {
            if (inflateReset(&m_stream) != Z_OK)
                throw GZip::Error("GZip: the decompressor could not be reset");
            int code = Z_OK;
            do
            {
                if (produced == out.size())
                {
                    // One byte past the limit tells a stream of exactly maxBytes from a longer one.
                    if (produced > maxBytes)
                        throw GZip::Error("GZip: the data is larger than " + std::to_string(maxBytes) +
                                          " bytes");
                    // Growth doubles up to the cap: with maxBytes 1000, a full buffer of 600
                    // becomes 1001, not 1200. Since produced is at most maxBytes here, the new
                    // size is always larger than the old.
                    out.resize(std::min(out.size() * 2, maxBytes + 1));
                }
                const uInt inChunk = static_cast<uInt>(std::min(inLeft, MAX_CHUNK));
                const uInt outChunk = static_cast<uInt>(std::min(out.size() - produced, MAX_CHUNK));
                m_stream.next_in = const_cast<Bytef*>(in);
                m_stream.avail_in = inChunk;
                // Set again on each pass because the resize may have moved the buffer.
                m_stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
                m_stream.avail_out = outChunk;
                code = inflate(&m_stream, Z_NO_FLUSH);
                in += inChunk - m_stream.avail_in;
                inLeft -= inChunk - m_stream.avail_in;
                produced += outChunk - m_stream.avail_out;
                // Room for output but no input left means the member was cut off. Z_BUF_ERROR
                // alone only reports that no progress was possible.
                if (code == Z_BUF_ERROR && inLeft == 0 && m_stream.avail_out != 0)
                    throw GZip::Error("GZip: the stream ends early");
                if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR)
                    throw GZip::Error("GZip: the data is damaged (" + ZlibMessage(m_stream, code) + ")");
            } while (code != Z_STREAM_END);
        }
        // Catches a stream that ends in the same call that passes the limit, which the check
        // inside the loop does not see.
        if (produced > maxBytes)
            throw GZip::Error("GZip: the data is larger than " + std::to_string(maxBytes) + " bytes");
        out.resize(produced);
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};
} // namespace

void GZip::Compress(std::string_view bytes, std::string& out)
{
    thread_local Deflater deflater;
    deflater.Run(bytes, out);
}

void GZip::Decompress(std::string_view stream, std::string& out, size_t maxBytes)
{
    thread_local Inflater inflater;
    inflater.Run(stream, out, maxBytes);
}
} // namespace PXCore::SaveData
