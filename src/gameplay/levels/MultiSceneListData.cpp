/*
 * Turns a stage number into one entry of the list and hands out that entry's scenes or client id.
 * Both getters choose through LoopedLevel, so equal arguments reach the same entry, and their
 * references stay good only while levels is unchanged.
 */
#include "gameplay/levels/MultiSceneListData.h"

#include "gameplay/levels/SceneListLooping.h"

namespace PXGameplay
{
int32_t MultiSceneListData::LoopedLevel(int32_t stageIndex, int32_t loopedLevelbuffer) const
{
    return LoopedListIndex(stageIndex, loopedLevelbuffer, levels.size(),
                           "MultiSceneListData " + ListLabel(*this));
}

const std::vector<SceneReference>& MultiSceneListData::GetScenes(int32_t stageIndex,
                                                                 int32_t loopedLevelbuffer) const
{
    return levels[static_cast<size_t>(LoopedLevel(stageIndex, loopedLevelbuffer))].scenes;
}

const std::string& MultiSceneListData::GetClientId(int32_t stageIndex, int32_t loopedLevelBuffer) const
{
    return levels[static_cast<size_t>(LoopedLevel(stageIndex, loopedLevelBuffer))].clientId;
}
} // namespace PXGameplay
