// The preference file loader on any prefs.json and prefs.json.bak (the input split at its first 0
// byte): loading never crashes or throws, and what it then saves it loads back the same.
#include "engine/core/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Prefs.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;
using Engine::Prefs;

namespace
{
// A folder in memory where one exists: each input writes and reads files.
fs::path Folder()
{
    static const fs::path folder = []
    {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path made = base / ("stumpcut-fuzz-prefs-" + std::to_string(::getpid()));
        Engine::Log::SetConsoleEnabled(false);
        return made;
    }();
    return folder;
}

void Write(const fs::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every entry as the file stores it.
std::string Snapshot(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    // Let go of the folder before emptying it: setting the same folder again while its lock is held
    // does nothing, so the folder (and the files this input writes into it) would not be made again.
    Engine::DataFolder::Set({});
    fs::remove_all(Folder());
    Engine::DataFolder::Set(Folder());
    Write(Folder() / "prefs.json", input.substr(0, split));
    if (split != std::string_view::npos)
        Write(Folder() / "prefs.json.bak", input.substr(split + 1));

    Prefs::Load();
    Prefs::SetInt("fuzz_marker", 1); // always something to save
    if (!Prefs::Save())
        std::abort();
    const std::string saved = Snapshot(Folder() / "prefs.json");
    Prefs::Load();
    Prefs::SetInt("fuzz_marker", 1);
    if (!Prefs::Save() || Snapshot(Folder() / "prefs.json") != saved)
        std::abort(); // the saved file did not load back as it was
    Prefs::Reset();
    return 0;
}
