/*
 * Maps a stage number that may run past the end of a designer list onto a valid entry, and builds
 * the list's label for the error texts.
 */
#include "gameplay/levels/SceneListLooping.h"

#include "engine/assets/Resources.h"
#include "engine/core/Errors.h"

#include <stdexcept>

namespace PXGameplay
{
std::string ListLabel(const Engine::Object& list)
{
    if (const std::optional<std::string> path = Engine::Resources::PathOf(list))
        return "\"" + *path + "\"";
    return "\"" + list.Name() + "\"";
}

int32_t LoopedListIndex(int32_t stageIndex, int32_t loopedLevelbuffer, size_t count, const std::string& list)
{
    const std::string stage = "stage " + std::to_string(stageIndex);
    if (stageIndex < 0)
        throw std::out_of_range(list + ": " + stage + " is negative; there is no entry for it");
    if (count == 0)
        throw Engine::InvalidOperationError(list + " has no entries; there is no entry for " + stage);
    const int64_t length = static_cast<int64_t>(count);
    // Returns before the window is checked, so a bad window goes unnoticed until a stage passes
    // the end.
    if (stageIndex < length)
        return stageIndex;
    if (loopedLevelbuffer < 1 || loopedLevelbuffer > length)
        throw std::out_of_range(list + ": " + stage + " is past its " + std::to_string(count) +
                                " entries and the loop window " + std::to_string(loopedLevelbuffer) +
                                " is not within 1 ... " + std::to_string(count));
    // With 10 entries and a window of 3, stages 10, 11, 12 give 7, 8, 9 and stage 13 gives 7
    // again.
    return static_cast<int32_t>(length - loopedLevelbuffer + (stageIndex - length) % loopedLevelbuffer);
}
} // namespace PXGameplay
