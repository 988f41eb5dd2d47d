#include "game/GameManager.h"

#include "core/debugging/Debugger.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/GameScreenManager.h"
#include "game/GameplayEvents.h"
#include "game/Tree.h"
#include "gameplay/economy/ProjectUpgrades.h"
#include "gameplay/economy/UpgradeData.h"
#include "gameplay/economy/UpgradeManager.h"
#include "gameplay/progress/ExperienceManager.h"
#include "gameplay/progress/GameProgressManager.h"
#include "gameplay/progress/ScoreManager.h"
#include "user_interface/ScreenManager.h"

namespace
{
constexpr const char* GAME_SCENE = "Game";
}

void GameManager::Init()
{
    GameplayEvents::LevelComplete.Add({this, &GameManager::OnLevelComplete});
    m_listensToLevels = true;
    PXUserInterface::ScreenManager::Instance()->SetRootCanvas(m_canvas);
    // The start screen's upgrade button needs its upgrade; the offline-earnings check that Configure
    // runs opens its pop-up above the start screen, so it comes after the push.
    RegisterUpgrades();
    GameScreenManager::PushScreen(GameScreenManager::ScreenID::START_SCREEN, false);
    PXGameplay::UpgradeManager::Instance()->Configure(false);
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
    if (!m_listening)
        Engine::SceneManager::sceneLoaded.Add({this, &GameManager::OnSceneLoaded});
    m_listening = true;
    m_introOnLoad = use == GameSceneUse::Play;
    if (Engine::SceneManager::GetSceneByName(GAME_SCENE))
        Engine::SceneManager::UnloadSceneAsync(GAME_SCENE);
    // Spread over frames within the load budget, so the screens in front never miss a frame.
    Engine::SceneManager::LoadSceneAsync(GAME_SCENE, Engine::LoadSceneMode::Additive);
}

void GameManager::OnLevelComplete()
{
    PXGameplay::GameProgressManager::Instance()->CompleteStage(STAGES_PER_LEVEL,
                                                               PXGameplay::ScoreManager::Instance()->Score());
    PXGameplay::ExperienceManager::Instance()->GiveXP(LEVEL_XP);
}

void GameManager::OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode)
{
    if (scene.Name() != GAME_SCENE || !m_introOnLoad)
        return;
    m_introOnLoad = false;
    for (Engine::GameObject* root : scene.GetRootGameObjects())
    {
        if (Tree* tree = root->GetComponentInChildren<Tree>())
        {
            tree->PlayIntro();
            return;
        }
    }
}
