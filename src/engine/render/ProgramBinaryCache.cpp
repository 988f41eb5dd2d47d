/*
 * Saves linked shader programs, one file per key, and loads them back when the driver and both
 * shader texts are the same. KeyOf hashes those three strings and FileOf turns the hash into a
 * file name; Find and Store both use them and so agree on the path. Store writes its fields with
 * Put in the order in which Find reads them with Take, so the two must change together.
 */
#include "engine/render/ProgramBinaryCache.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Engine
{
namespace
{
constexpr char MAGIC[4] = {'P', 'X', 'P', 'B'};
// Raise this when the field order or sizes change: older files then miss in Find, and the next
// Store of the same key replaces them.
constexpr uint32_t FILE_VERSION = 1;
// Larger claims are a damaged file, not a program.
constexpr uint64_t MAX_BINARY_BYTES = 64u << 20;

uint64_t Fnv1a(uint64_t hash, const std::string& text)
{
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return (hash ^ 0xffu) * 1099511628211ull; // a separator, so "ab"+"c" differs from "a"+"bc"
}

template <class T> void Put(std::string& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// Reads one value and moves at past it, or changes neither when too few bytes are left. at must
// not exceed the size, or the subtraction wraps.
template <class T> bool Take(const std::string& in, size_t& at, T& value)
{
    if (in.size() - at < sizeof(value))
        return false;
    std::memcpy(&value, in.data() + at, sizeof(value));
    at += sizeof(value);
    return true;
}
} // namespace

ProgramBinaryCache::ProgramBinaryCache(std::filesystem::path folder, std::string driver)
    : m_folder(std::move(folder)), m_driver(std::move(driver))
{
}

uint64_t ProgramBinaryCache::KeyOf(const std::string& vertex, const std::string& fragment) const
{
    return Fnv1a(Fnv1a(Fnv1a(14695981039346656037ull, m_driver), vertex), fragment);
}

std::filesystem::path ProgramBinaryCache::FileOf(uint64_t key) const
{
    char name[32];
    std::snprintf(name, sizeof(name), "%016llx.bin", static_cast<unsigned long long>(key));
    return m_folder / name;
}

std::optional<ProgramBinaryCache::Binary> ProgramBinaryCache::Find(const std::string& vertex,
                                                                   const std::string& fragment) const
{
    const uint64_t key = KeyOf(vertex, fragment);
    std::ifstream file(FileOf(key), std::ios::binary);
    if (!file)
        return std::nullopt;
    const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t at = sizeof(MAGIC);
    uint32_t version = 0;
    uint64_t storedKey = 0;
    uint64_t size = 0;
    Binary binary;
    // The length test comes first so that at lies within the data when Take subtracts. The header
    // is 4 + 4 + 8 + 4 + 8 = 28 bytes, so a 1000-byte program needs a file of exactly 1028; a cut
    // or padded file is a miss.
    if (data.size() < sizeof(MAGIC) || std::memcmp(data.data(), MAGIC, sizeof(MAGIC)) != 0 ||
        !Take(data, at, version) || version != FILE_VERSION || !Take(data, at, storedKey) ||
        storedKey != key || !Take(data, at, binary.format) || !Take(data, at, size) ||
        size > MAX_BINARY_BYTES || data.size() - at != size)
        return std::nullopt;
    binary.bytes.assign(data.begin() + static_cast<std::ptrdiff_t>(at), data.end());
    return binary;
}

void ProgramBinaryCache::Store(const std::string& vertex, const std::string& fragment,
                               const Binary& binary) const
{
    const uint64_t key = KeyOf(vertex, fragment);
    std::string data(MAGIC, sizeof(MAGIC));
    Put(data, FILE_VERSION);
    Put(data, key);
    Put(data, binary.format);
    Put(data, static_cast<uint64_t>(binary.bytes.size()));
    data.append(reinterpret_cast<const char*>(binary.bytes.data()), binary.bytes.size());

    // The error_code overload does not throw; if the folder is missing afterwards, opening the
    // file below fails and is reported there.
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    const std::filesystem::path path = FileOf(key);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Covers a failed open too, since a stream that did not open stays in the failed state.
        if (!file)
        {
            Log::Warning("Shader cache: cannot write \"" + temporary.string() +
                         "\"; the program is compiled again at the next start");
            return;
        }
    }
    // A reader sees the old file or the whole new one, never half of it.
    std::filesystem::rename(temporary, path, error);
    if (error)
        std::filesystem::remove(temporary, error);
}
} // namespace Engine
