#pragma once
#include <cstdint>
#include <string_view>

namespace PXGameplay
{
// 64-bit and boolean values in the engine's preference store: a long as its decimal text (a string
// entry), a bool as the integer entry 1 or 0.
class PlayerPrefsExtension
{
public:
    static void SetLong(std::string_view key, int64_t value);
    // A missing or empty entry gives defaultValue; text that is not a 64-bit integer gives 0.
    static int64_t GetLong(std::string_view key, int64_t defaultValue = 0);
    static void SetBool(std::string_view key, bool value);
    // True exactly when the integer entry (defaultValue as 1 or 0 when missing) is 1.
    static bool GetBool(std::string_view key, bool defaultValue = false);
};
} // namespace PXGameplay
