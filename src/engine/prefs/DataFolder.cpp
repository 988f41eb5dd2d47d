#include "engine/prefs/DataFolder.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace Engine
{
namespace
{
std::filesystem::path& Folder()
{
    static std::filesystem::path folder;
    return folder;
}

const char* NonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path HomeFolder()
{
    if (const char* home = NonEmptyEnv("HOME"))
    {
        return home;
    }
    // No $HOME (a service or a stripped environment): the account database still knows it.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
    {
        return entry->pw_dir;
    }
    return ".";
}
} // namespace

void DataFolder::Set(std::filesystem::path folder)
{
    Folder() = std::move(folder);
    if (Folder().empty())
    {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(Folder(), error);
    if (error)
    {
        Log::Error("DataFolder: cannot create \"" + Folder().string() + "\" (" + error.message() +
                   "); nothing can be saved there");
    }
}

const std::filesystem::path& DataFolder::Get()
{
    if (Folder().empty())
    {
        throw InvalidOperationError("DataFolder: no persistent data folder is set yet");
    }
    return Folder();
}

bool DataFolder::IsSet()
{
    return !Folder().empty();
}

std::filesystem::path DataFolder::ResolveDefault(const std::string& commandLineDir)
{
    if (!commandLineDir.empty())
    {
        return commandLineDir;
    }
    if (const char* dir = NonEmptyEnv("STUMPCUT_DATA_DIR"))
    {
        return dir;
    }
    // The base-directory convention ignores a relative $XDG_DATA_HOME.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
    {
        return std::filesystem::path(xdg) / "stumpcut";
    }
    return HomeFolder() / ".local" / "share" / "stumpcut";
}
} // namespace Engine
