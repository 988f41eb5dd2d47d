/*
 * Keeps one table of layer names for the whole program, filled on first use, which SetLayerName
 * changes and the two lookups read.
 */
#include "engine/core/LayerMask.h"

#include <array>
#include <stdexcept>

namespace Engine
{
namespace
{
std::array<std::string, LayerMask::LAYER_COUNT>& Names()
{
    static std::array<std::string, LayerMask::LAYER_COUNT> names = []
    {
        std::array<std::string, LayerMask::LAYER_COUNT> initial;
        initial[0] = "Default";
        initial[5] = "UI";
        return initial;
    }();
    return names;
}
} // namespace

int32_t LayerMask::NameToLayer(std::string_view name)
{
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them, layer 1 in the initial table.
    if (name.empty())
        return -1;
    const auto& names = Names();
    // When two layers share a name, the lower number wins.
    for (int32_t i = 0; i < LAYER_COUNT; ++i)
        if (names[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

std::string LayerMask::LayerToName(int32_t layer)
{
    if (layer < 0 || layer >= LAYER_COUNT)
        return {};
    return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int32_t layer, std::string name)
{
    if (layer < 0 || layer >= LAYER_COUNT)
        throw std::out_of_range("LayerMask: layer " + std::to_string(layer) + " is outside 0..31");
    Names()[static_cast<size_t>(layer)] = std::move(name);
}
} // namespace Engine
