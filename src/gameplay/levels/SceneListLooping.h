#pragma once
#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace PXGameplay
{
// How a designer list is named in errors: its resource path when it was loaded from one, else its
// object name.
std::string ListLabel(const Engine::Object& list);

// The list entry a stage uses when the list holds `count` entries: the stage itself while it is in the
// list, after that the last `loopedLevelbuffer` entries in turn, forever. A negative stage, an empty list
// or a loop window outside 1..count when the stage is past the end throw, naming the list and the stage.
int32_t LoopedListIndex(int32_t stageIndex, int32_t loopedLevelbuffer, size_t count, const std::string& list);
} // namespace PXGameplay
