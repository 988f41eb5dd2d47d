/*
 * Hands the game's component classes to the engine's type registration, one template call for each
 * class. The includes matter as much as the calls: headers such as Stump.h only forward-declare
 * the classes their Ref fields point to, and the registration needs those field types complete
 * here. An include that looks unused may therefore still be needed.
 */
#include "game/GameTypes.h"

#include "engine/animation/Animator.h"
#include "engine/core/TypeRegistration.h"
#include "engine/paths/SplineController.h"
#include "engine/paths/SplinePath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h" // complete field types for the registration
#include "engine/ui/Text.h"
#include "game/CameraController.h"
#include "game/Chainsaw.h"
#include "game/ChainsawSkin.h"
#include "game/GameAudio.h"
#include "game/GameManager.h"
#include "game/ProjectDebugPage.h"
#include "game/SawSkinUnlocks.h"
#include "game/Sliceable.h"
#include "game/StagePainter.h"
#include "game/Stump.h"
#include "game/StumpPalette.h"
#include "game/Tree.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/LevelCompleteScreen.h"
#include "game/screens/LevelSelectScreen.h"
#include "game/screens/StartScreen.h"
#include "gameplay/economy/UpgradeData.h"

void RegisterGameTypes()
{
    Engine::RegisterType<GameManager>();
    // Its base, PXDebug::PellixDebugPage, gets no call here, as this function covers only the
    // game's own classes.
    Engine::RegisterType<ProjectDebugPage>();
    Engine::RegisterType<ProjectDebugPageCreator>();
    Engine::RegisterType<StartScreen>();
    Engine::RegisterType<GameScreen>();
    Engine::RegisterType<LevelCompleteScreen>();
    Engine::RegisterType<GameOverScreen>();
    Engine::RegisterType<LevelSelectScreen>();
    Engine::RegisterType<Chainsaw>();
    Engine::RegisterType<ChainsawSkin>();
    Engine::RegisterType<SawSkinUnlocks>();
    Engine::RegisterType<Stump>();
    // The record nested in it, Sliceable::Objects, has no call of its own in this list.
    Engine::RegisterType<Sliceable>();
    Engine::RegisterType<Tree>();
    Engine::RegisterType<CameraController>();
    Engine::RegisterType<GameAudio>();
    Engine::RegisterType<StagePainter>();
    Engine::RegisterType<StumpPalette>();
}
