/*
 * Brings a level up from two loads that run side by side, the game scene and the stage, and starts
 * it when both are in. LoadGameScene requests them and drops their ready flags; OnSceneLoaded and
 * OnStageLoaded raise the flags again and call StartWhenReady, which paints the stage and, for a
 * play, starts the tree's intro. When a level is complete, OnLevelComplete records the result and
 * ends a replay, so the next load takes the next level.
 */
#include "game/GameManager.h"

#include "core/debugging/Debugger.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/GameScreenManager.h"
#include "game/GameplayEvents.h"
#include "game/StagePainter.h"
#include "game/Stump.h"
#include "game/StumpPalette.h"
#include "game/Tree.h"
#include "gameplay/economy/ProjectUpgrades.h"
#include "gameplay/economy/UpgradeData.h"
#include "gameplay/economy/UpgradeManager.h"
#include "gameplay/levels/SceneHandler.h"
#include "gameplay/levels/SimplePaletteManager.h"
#include "gameplay/progress/ExperienceManager.h"
#include "gameplay/progress/GameProgressManager.h"
#include "gameplay/progress/ScoreManager.h"
#include "user_interface/ScreenManager.h"

#include <stdexcept>
#include <string>

namespace
{
constexpr const char* GAME_SCENE = "Game";
}

void GameManager::Init()
{
    GameplayEvents::LevelComplete.Add({this, &GameManager::OnLevelComplete});
    // Remembered so that OnDestroy removes only what was added, also when Init never ran.
    m_listensToLevels = true;
    PXUserInterface::ScreenManager::Instance()->SetRootCanvas(m_canvas);
    // The start screen's upgrade button needs its upgrade; the offline-earnings check that Configure
    // runs opens its pop-up above the start screen, so it comes after the push.
    RegisterUpgrades();
    GameScreenManager::PushScreen(GameScreenManager::ScreenID::START_SCREEN, false);
    PXGameplay::UpgradeManager::Instance()->Configure(false);
    // The game scene is bodies from the start: their world is built with the boot, not in a load step.
    if (Engine::Physics* physics = Engine::Physics::Current())
        physics->Prepare();
    LoadGameScene(GameSceneUse::Backdrop);
}

void GameManager::RegisterUpgrades()
{
    if (!m_offlineEarningsUpgrade)
    {
        Debugger::Log("GameManager: no offline-earnings upgrade data is set; nothing is earned while away",
                      Debugger::ERROR, SharedSystems::ECONOMY);
        return;
    }
    PXGameplay::UpgradeManager::Instance()->RegisterOfflineEarnings(
        PXGameplay::ProjectUpgrades::OFFLINE_EARNINGS, m_offlineEarningsUpgrade, 0);
}

void GameManager::OnDestroy()
{
    if (m_listening)
        Engine::SceneManager::sceneLoaded.Remove({this, &GameManager::OnSceneLoaded});
    m_listening = false;
    if (m_listensToLevels)
        GameplayEvents::LevelComplete.Remove({this, &GameManager::OnLevelComplete});
    m_listensToLevels = false;
    MonoSingleton::OnDestroy();
}

void GameManager::LoadGameScene(GameSceneUse use)
{
    if (!Engine::SceneManager::CanLoad(GAME_SCENE))
    {
        Debugger::Log(std::string("GameManager: no \"") + GAME_SCENE +
                          "\" scene is listed; the screens show no game behind them",
                      Debugger::ERROR, SharedSystems::CORE);
        return;
    }
    // Added on the first load only and kept for the later ones, so one loaded scene gives one
    // call.
    if (!m_listening)
        Engine::SceneManager::sceneLoaded.Add({this, &GameManager::OnSceneLoaded});
    m_listening = true;
    // The latest request decides: a Play asked for while a Backdrop is still loading makes that
    // scene start the intro.
    m_introOnLoad = use == GameSceneUse::Play;
    // A second request before the first has loaded (two taps in one frame) takes the fresh scene coming.
    if (!m_gameSceneLoading)
    {
        if (Engine::SceneManager::GetSceneByName(GAME_SCENE))
            Engine::SceneManager::UnloadSceneAsync(GAME_SCENE);
        // Spread over frames within the load budget, so the screens in front never miss a frame.
        Engine::SceneManager::LoadSceneAsync(GAME_SCENE, Engine::LoadSceneMode::Additive);
        m_gameSceneLoading = true;
    }
    // Cleared on each request, also when one scene load serves two of them; the stage is requested
    // anew each time.
    m_gameSceneReady = false;
    LoadStage(LevelToPlay());
}

int32_t GameManager::LevelsReached()
{
    return PXGameplay::GameProgressManager::CurrentLevel();
}

int32_t GameManager::LevelToPlay() const
{
    return m_replayLevel >= 0 ? m_replayLevel : LevelsReached();
}

// The level is checked before any state changes. With 5 reached, 6 throws, 3 becomes a replay, and
// 5 is stored as -1, since it is the next level and completing it must count.
void GameManager::ReplayLevel(int32_t level)
{
    const int32_t reached = LevelsReached();
    if (level < 0 || level > reached)
        throw std::out_of_range("GameManager::ReplayLevel: level " + std::to_string(level) +
                                " is not reached (levels 0 to " + std::to_string(reached) + " are)");
    m_replayLevel = level == reached ? -1 : level;
    GameScreenManager::ReplaceAllScreens(GameScreenManager::ScreenID::GAME_SCREEN);
    LoadGameScene(GameSceneUse::Play);
}

void GameManager::LoadStage(int32_t level)
{
    Engine::Ref<PXGameplay::SceneHandler> handler = PXGameplay::SceneHandler::Instance();
    if (m_stageLevel >= 0)
        handler->UnloadAll();
    m_stageLevel = level;
    m_stageReady = false;
    // Emptied before the load, because the new stage's stump registers itself when it wakes and
    // must not be wiped afterwards.
    m_stump = {};
    // Each load takes its own number: if load 2 starts before load 1 has finished, the callback of
    // load 1 brings 1, finds 2 in m_stageRequest and is dropped.
    const int32_t request = ++m_stageRequest;
    // The callback may outlive the manager; a reference can tell, a raw this could not.
    const Engine::Ref<GameManager> self = this; // the call comes frames later
    handler->LoadStage(
        level,
        [self, request]
        {
            if (GameManager* manager = self.Get())
                manager->OnStageLoaded(request);
        },
        true);
}

void GameManager::OnStageLoaded(int32_t request)
{
    if (request != m_stageRequest)
        return; // a later request replaced this stage while it loaded
    m_stageReady = true;
    StartWhenReady();
}

// Reached from both load callbacks, in either order: the first to arrive returns at the check and
// the second goes on. A backdrop is painted too, but stops before the intro.
void GameManager::StartWhenReady()
{
    if (!m_gameSceneReady || !m_stageReady)
        return;
    if (Engine::Ref<PXGameplay::SimplePaletteManager> palettes = PXGameplay::SimplePaletteManager::Instance())
    {
        const StumpPalette* palette = palettes->GetPaletteForLevelAs<StumpPalette>(m_stageLevel).Get();
        StagePainter* painter = Engine::Object::FindObjectOfType<StagePainter>().Get();
        if (palette && painter)
            painter->Paint(*palette);
    }
    if (!m_introOnLoad)
        return;
    m_introOnLoad = false;
    // The leading colons are needed: inside this class the plain name means the member function
    // Stump().
    if (::Stump* stump = m_stump.Get())
        if (Tree* tree = stump->GameObject().GetComponentInChildren<Tree>())
            tree->PlayIntro();
}

// The replay mark is read before it is cleared; clearing it makes LevelToPlay return the next
// level again.
void GameManager::OnLevelComplete()
{
    // A replayed level pays and scores as any other, but the count of levels reached stays.
    if (m_replayLevel < 0)
        PXGameplay::GameProgressManager::Instance()->CompleteStage(
            STAGES_PER_LEVEL, PXGameplay::ScoreManager::Instance()->Score());
    m_replayLevel = -1;
    PXGameplay::ExperienceManager::Instance()->GiveXP(LEVEL_XP);
}

void GameManager::OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode)
{
    // The event is not tied to one scene, so others are filtered out by name.
    if (scene.Name() != GAME_SCENE)
        return;
    m_gameSceneLoading = false;
    m_gameSceneReady = true;
    StartWhenReady();
}
