/*
 * Opens a video through a shared library loaded on first use, which keeps the codecs out of runs
 * that record none. OpenVideoOutput gets the entry point from LoadEntry and turns either kind of
 * failure, no module or no video, into a VideoError.
 */
#include "app/VideoOutput.h"

#include <dlfcn.h>

#include <string>
#include <system_error>

namespace
{
// Without a readable /proc/self/exe the bare file name is returned, and dlopen then looks along
// the system's library search path.
std::filesystem::path ModulePath()
{
    std::error_code ec;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(VIDEO_MODULE_FILE) : executable.parent_path() / VIDEO_MODULE_FILE;
}

// The entry point, or none with the loader's reason in `why`. Loaded once: its code stays mapped for
// the outputs (and any error they throw) however long they live.
OpenVideoFunction LoadEntry(std::string& why)
{
    // A failed load is remembered too: later calls return the same reason without trying again.
    static OpenVideoFunction entry = nullptr;
    static std::string failure;
    static bool tried = false;
    if (!tried)
    {
        tried = true;
        const std::filesystem::path module = ModulePath();
        if (void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL))
        {
            entry = reinterpret_cast<OpenVideoFunction>(dlsym(handle, VIDEO_MODULE_ENTRY));
            if (!entry)
                failure = module.string() + " has no " + VIDEO_MODULE_ENTRY;
        }
        else
        {
            const char* reason = dlerror();
            failure = reason ? reason : module.string();
        }
    }
    why = failure;
    return entry;
}
} // namespace

std::unique_ptr<VideoOutput> OpenVideoOutput(const std::filesystem::path& file,
                                             const Engine::VideoSettings& settings)
{
    std::string why;
    OpenVideoFunction open = LoadEntry(why);
    if (!open)
        throw Engine::VideoError(file.string() + ": the video writer module cannot be loaded (" + why + ")");
    // Zeroed so that an empty first character means the module gave no reason.
    char error[1024] = {};
    std::unique_ptr<VideoOutput> output(open(file.c_str(), settings, error, sizeof(error)));
    if (!output)
        throw Engine::VideoError(error[0] ? error
                                          : file.string() + ": the video writer module made no video");
    return output;
}
