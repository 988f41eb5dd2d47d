#pragma once
// Reads what the save store left on disk with plain decoders of its own (standard Base64, a GZip
// stream), independent of the store's, so a test sees the stored form as another tool would.
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace StoredForm
{
inline std::string DecodeBase64(const std::string& text)
{
    static const std::string ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text)
    {
        if (c == '=')
            break;
        const size_t value = ALPHABET.find(c);
        if (value == std::string::npos)
            throw std::runtime_error("not Base64");
        bits = (bits << 6) | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8)
        {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xff);
        }
    }
    return out;
}

inline std::string Gunzip(const std::string& bytes)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) // 16: a gzip header and trailer, not raw zlib
        throw std::runtime_error("inflateInit2");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char chunk[4096];
    int result = Z_OK;
    while (result == Z_OK)
    {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof(chunk) - stream.avail_out);
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("not a whole GZip stream");
    return out;
}

// A bucket's values from the text stored under its bucket key: {"version", "compressed", "data"}, the
// data the Base64 of the GZip of the values' JSON when compressed.
inline nlohmann::json BucketValues(const std::string& storedText)
{
    const nlohmann::json wrapper = nlohmann::json::parse(storedText);
    if (wrapper.value("compressed", false))
        return nlohmann::json::parse(Gunzip(DecodeBase64(wrapper.at("data").get<std::string>())));
    return wrapper;
}

// A bucket's values as prefs.json in `dataFolder` holds them.
inline nlohmann::json BucketOnDisk(const std::filesystem::path& dataFolder, const std::string& bucketKey)
{
    std::ifstream file(dataFolder / "prefs.json");
    const nlohmann::json prefs = nlohmann::json::parse(file);
    return BucketValues(prefs.at("entries").at(bucketKey).at("s").get<std::string>());
}
} // namespace StoredForm
