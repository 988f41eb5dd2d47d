#pragma once
#include "engine/core/Type.h"

#include <cstdint>
#include <string>

namespace PXCore::UI
{
// A named state of a UI element's animation state machine, as the element's animator knows it.
struct UIAnimState
{
    ENGINE_RECORD(PXCore::UI::UIAnimState)

public:
    std::string animationName;
    // The clip animates an offset from where the element stood when the state was requested.
    bool isPositionRelative = false;
    // Blend from the captured position into the animated one over one play.
    bool overrideFirstPosition = false;
    int32_t animationNameHash = -1; // -1: not computed yet

    // The state machine's hash of the name, computed once.
    int32_t GetAnimNameHash();

    ENGINE_FIELDS(animationName, isPositionRelative, overrideFirstPosition)
};
} // namespace PXCore::UI
