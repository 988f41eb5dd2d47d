#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{
// The names of the 32 object layers. Layer 0 is "Default" and layer 5 "UI"; a project names the rest.
class LayerMask
{
public:
    static constexpr int32_t LAYER_COUNT = 32;

    // -1 when no layer has this name.
    static int32_t NameToLayer(std::string_view name);
    // Empty for an unnamed layer or a number outside 0..31.
    static std::string LayerToName(int32_t layer);
    // std::out_of_range outside 0..31.
    static void SetLayerName(int32_t layer, std::string name);
};
} // namespace Engine
