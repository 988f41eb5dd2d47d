/*
 * Stores 64-bit integers and booleans on top of the string and integer entries of the preference
 * store. Each setter picks the entry kind its getter reads, so the two must be used as a pair on a
 * key.
 */
#include "gameplay/motion/PlayerPrefsExtension.h"

#include "engine/prefs/Prefs.h"

#include <charconv>
#include <string>

namespace PXGameplay
{
void PlayerPrefsExtension::SetLong(std::string_view key, int64_t value)
{
    Engine::Prefs::SetString(key, std::to_string(value));
}

int64_t PlayerPrefsExtension::GetLong(std::string_view key, int64_t defaultValue)
{
    const std::string text = Engine::Prefs::GetString(key, "");
    if (text.empty())
        return defaultValue;
    // Surrounding white space and a leading '+' are accepted, as integer parsing usually does.
    size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    if (first == std::string::npos)
        return 0;
    // The parser takes no '+', so one is skipped here. In "+-5" the '+' stays and parsing fails,
    // giving 0 instead of -5.
    if (text[first] == '+' && first < last && text[first + 1] != '-')
        ++first;
    int64_t value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto [ptr, error] = std::from_chars(begin, end, value);
    // Requiring the parse to reach the end rejects "12abc"; a value past 64 bits sets the error.
    if (error != std::errc() || ptr != end)
        return 0;
    return value;
}

void PlayerPrefsExtension::SetBool(std::string_view key, bool value)
{
    Engine::Prefs::SetInt(key, value ? 1 : 0);
}

bool PlayerPrefsExtension::GetBool(std::string_view key, bool defaultValue)
{
    return Engine::Prefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}
} // namespace PXGameplay
