#include "engine/prefs/DataFolder.h"

#include "engine/core/Errors.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace Engine
{
namespace
{
constexpr const char* LOCK_FILE_NAME = "stumpcut.lock";

std::filesystem::path& Folder()
{
    static std::filesystem::path folder;
    return folder;
}

std::optional<std::string>& UnusableReason()
{
    static std::optional<std::string> reason;
    return reason;
}

// The open lock file; the lock lives as long as this descriptor.
int& LockFd()
{
    static int fd = -1;
    return fd;
}

void ReleaseLock()
{
    if (LockFd() >= 0)
    {
        ::close(LockFd());
        LockFd() = -1;
    }
}

// Takes the folder's lock; returns why it cannot, or none.
std::optional<std::string> Lock(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / LOCK_FILE_NAME;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return "cannot be written (" + std::error_code(errno, std::generic_category()).message() + ")";
    // flock, not fcntl locks: those belong to the process, so a second lock taken by this process
    // would pass and closing any descriptor of the file would drop them.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return std::string("is in use by another running game");
        return "cannot be locked (" + std::error_code(error, std::generic_category()).message() + ")";
    }
    LockFd() = fd;
    return std::nullopt;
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
    if (LockFd() >= 0 && folder == Folder())
        return; // the lock of this folder is held already
    ReleaseLock();
    UnusableReason().reset();
    Folder() = std::move(folder);
    if (Folder().empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(Folder(), error);
    if (error)
        UnusableReason() = "cannot be created (" + error.message() + ")";
    else
        UnusableReason() = Lock(Folder());
}

std::optional<std::string> DataFolder::Unusable()
{
    return UnusableReason();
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
