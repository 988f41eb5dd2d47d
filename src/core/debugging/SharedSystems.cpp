/*
 * Answers name lookups from the enumeration's static name table, in which a value is its own
 * index.
 */
#include "core/debugging/SharedSystems.h"

using SystemNames = Engine::EnumNames<SharedSystems::Systems>;
static_assert(SystemNames::count == SharedSystems::MAX_SYSTEMS + 1,
              "one name per value, the marker included");

std::span<const std::string_view> SharedSystems::Names()
{
    return {SystemNames::names, SystemNames::count};
}

std::string SharedSystems::Name(int32_t value)
{
    // 46 gives "MAX_SYSTEMS"; 47 and -1 come back as "47" and "-1".
    if (value >= 0 && static_cast<size_t>(value) < SystemNames::count)
        return std::string(SystemNames::names[static_cast<size_t>(value)]);
    return std::to_string(value);
}
