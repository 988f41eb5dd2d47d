/*
 * Answers stage queries by turning the stage into a looped entry index and reading that entry's
 * scene or id; the lookup by id searches the entries directly.
 */
#include "gameplay/levels/SimpleSceneListData.h"

#include "gameplay/levels/SceneListLooping.h"

namespace PXGameplay
{
int32_t SimpleSceneListData::LoopedLevel(int32_t stageIndex, int32_t loopedLevelbuffer) const
{
    return LoopedListIndex(stageIndex, loopedLevelbuffer, levels.size(),
                           "SimpleSceneListData " + ListLabel(*this));
}

const SceneReference& SimpleSceneListData::GetScene(int32_t stageIndex, int32_t loopedLevelbuffer) const
{
    // The reference points into levels, so changing that vector can invalidate it.
    return levels[static_cast<size_t>(LoopedLevel(stageIndex, loopedLevelbuffer))].scene;
}

const std::string& SimpleSceneListData::GetClientId(int32_t stageIndex, int32_t loopedLevelBuffer) const
{
    return levels[static_cast<size_t>(LoopedLevel(stageIndex, loopedLevelBuffer))].clientId;
}

std::string SimpleSceneListData::GetSceneNameFromClientID(const std::string& clientID) const
{
    // Walks backwards so that the later of two entries sharing an id wins.
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (it->clientId == clientID)
            return it->scene.GetName();
    return {};
}
} // namespace PXGameplay
