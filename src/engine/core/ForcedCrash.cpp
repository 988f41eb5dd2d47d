/*
 * Logs one line naming the requested category, then ends the process with std::abort; the category
 * changes only the logged name, not the way the process ends.
 */
#include "engine/core/ForcedCrash.h"

#include "engine/core/Log.h"

#include <cstdlib>

namespace Engine
{
[[noreturn]] void ForceCrash(ForcedCrashCategory category)
{
    const char* name = category == ForcedCrashCategory::AccessViolation ? "access violation"
                       : category == ForcedCrashCategory::FatalError    ? "fatal error"
                                                                        : "abort";
    Log::Error(std::string("ForceCrash: ending the app on request (") + name + ")");
    std::abort();
}
} // namespace Engine
