#pragma once
#include <filesystem>
#include <string>

namespace Engine
{
// The persistent data folder: where the preference store and other per-user files live. Set once
// at start-up (tests set a fresh temporary folder).
class DataFolder
{
public:
    // Creates the folder when it does not exist yet; a folder that cannot be created is logged
    // and kept, so a later save reports its own failure. An empty path unsets the folder.
    static void Set(std::filesystem::path folder);
    // Throws Engine::InvalidOperationError while no folder is set.
    static const std::filesystem::path& Get();
    static bool IsSet();

    // The folder to use: commandLineDir (--data-dir) when not empty, else $STUMPCUT_DATA_DIR, else
    // $XDG_DATA_HOME/stumpcut, else ~/.local/share/stumpcut. Empty variables count as unset.
    static std::filesystem::path ResolveDefault(const std::string& commandLineDir);
};
} // namespace Engine
