/*
 * Registers the level types with the engine, one call per type, so that they are known under their
 * reflected names. The list is written out by hand: a new type in this group needs its include and
 * its own call.
 */
#include "gameplay/levels/LevelsTypes.h"

#include "engine/core/TypeRegistration.h"
#include "gameplay/levels/MultiSceneListData.h"
#include "gameplay/levels/SceneHandler.h"
#include "gameplay/levels/SceneRoot.h"
#include "gameplay/levels/SimplePaletteManager.h"
#include "gameplay/levels/SimplePaletteScriptable.h"
#include "gameplay/levels/SimpleSceneListData.h"
#include "gameplay/levels/StageDifficultyData.h"

namespace PXGameplay
{
void RegisterLevelsTypes()
{
    Engine::RegisterType<SimpleSceneListData>();
    Engine::RegisterType<MultiSceneListData>();
    Engine::RegisterType<StageDifficultyData>();
    Engine::RegisterType<SimplePaletteScriptable>();
    Engine::RegisterType<SimplePaletteManager>();
    Engine::RegisterType<SceneRoot>();
    Engine::RegisterType<SceneHandler>();
}
} // namespace PXGameplay
