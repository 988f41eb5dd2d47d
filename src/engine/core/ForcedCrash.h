#pragma once

namespace Engine
{
enum class ForcedCrashCategory
{
    AccessViolation,
    FatalError,
    Abort,
};

// Ends the process on purpose, the way a real crash would, so crash reporting can be tested. Logs one
// line naming the category first. Never returns.
[[noreturn]] void ForceCrash(ForcedCrashCategory category);
} // namespace Engine
