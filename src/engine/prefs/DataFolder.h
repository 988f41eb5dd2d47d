#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace Engine
{
// The persistent data folder: where the preference store and other per-user files live. Set once
// at start-up (tests set a fresh temporary folder).
class DataFolder
{
public:
    // Creates the folder when it does not exist yet and takes an exclusive lock on it (the file
    // "stumpcut.lock" inside), held until another folder is set, so two running games never write
    // the same saves. A folder that cannot be created or written, or whose lock another process
    // holds, is kept all the same: it can still be read, and Unusable() says why nothing may be
    // written there. An empty path unsets the folder and releases the lock.
    static void Set(std::filesystem::path folder);
    // Why this run must not write into the folder (it cannot be created, cannot be written, or
    // another running game holds its lock), or none when it may.
    static std::optional<std::string> Unusable();
    // Throws Engine::InvalidOperationError while no folder is set.
    static const std::filesystem::path& Get();
    static bool IsSet();

    // The folder to use: commandLineDir (--data-dir) when not empty, else $STUMPCUT_DATA_DIR, else
    // $XDG_DATA_HOME/stumpcut, else ~/.local/share/stumpcut. Empty variables count as unset.
    static std::filesystem::path ResolveDefault(const std::string& commandLineDir);
};
} // namespace Engine
