#pragma once
#include "engine/core/EnumNames.h"

namespace Engine
{
// The nine alignments, numbered row by row from the upper left: upper-left 0 ... lower-right 8.
// Column = value % 3 (left, centre, right), row = value / 3 (upper, middle, lower).
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
