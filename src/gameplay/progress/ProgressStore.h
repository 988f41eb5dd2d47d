#pragma once
#include "core/Pellix.h"
#include "core/Umbrella.h"

#include <cstdint>
#include <string_view>

namespace PXGameplay::ProgressStore
{
// The save store as the progress managers use it: through the facade once start-up has published the
// core; without one (a rig with no start-up) reads give the default and writes keep nothing, so the
// counts live in the managers' memory only.
inline bool HasStore()
{
    return PXCore::Umbrella::Core() != nullptr;
}

inline int32_t GetInt(std::string_view key, int32_t defaultValue = 0, std::string_view subKey = {})
{
    return HasStore() ? Pellix::GetInt(key, defaultValue, subKey) : defaultValue;
}

inline void SetInt(std::string_view key, int32_t value, std::string_view subKey = {})
{
    if (HasStore())
        Pellix::SetInt(key, value, subKey);
}
} // namespace PXGameplay::ProgressStore
