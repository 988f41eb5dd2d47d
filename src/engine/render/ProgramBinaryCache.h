#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
// Linked shader programs kept on disk, so a start after the first links them from their binaries
// instead of compiling. A binary is keyed by the driver (vendor, renderer, version) and the exact
// shader texts, so a new driver or a changed shader misses and is compiled again; a file that cannot
// be read or does not match is treated as missing and written anew.
class ProgramBinaryCache
{
public:
    struct Binary
    {
        uint32_t format = 0;
        std::vector<uint8_t> bytes;
    };

    ProgramBinaryCache(std::filesystem::path folder, std::string driver);

    std::optional<Binary> Find(const std::string& vertex, const std::string& fragment) const;
    // Best effort: a folder that cannot be written only means compiling again next time.
    void Store(const std::string& vertex, const std::string& fragment, const Binary& binary) const;

    const std::filesystem::path& Folder() const { return m_folder; }

private:
    uint64_t KeyOf(const std::string& vertex, const std::string& fragment) const;
    std::filesystem::path FileOf(uint64_t key) const;

    std::filesystem::path m_folder;
    std::string m_driver;
};
} // namespace Engine
