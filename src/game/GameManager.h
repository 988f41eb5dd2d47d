#pragma once
#include "core/MonoSingleton.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace Engine
{
class Canvas;
class Scene;
enum class LoadSceneMode;
} // namespace Engine
class Chainsaw;
class Stump;
namespace PXGameplay
{
class UpgradeData;
}

// The game-level manager: gives the screen stack its canvas, opens the start screen, keeps a fresh
// game scene and the stage of the level to play loaded (behind the start screen, or for a play) and
// knows the live chainsaw and stump. The level to play is the progress manager's level count (the
// next level), or a level reached before that the level select screen asked to replay.
class GameManager : public PXCore::Utils::MonoSingleton<GameManager>
{
    ENGINE_TYPE(GameManager, PXCore::Utils::MonoSingleton<GameManager>)

public:
    // What a freshly loaded game scene is for.
    enum class GameSceneUse
    {
        Backdrop, // stands still behind the start screen, seen from the camera's initial view
        Play,     // its tree's intro starts the play
    };

    // Completing a level is one stage of one; it gives this much XP.
    static constexpr int32_t STAGES_PER_LEVEL = 1;
    static constexpr int32_t LEVEL_XP = 50;

    void Init() override;
    // The chainsaw registers itself when it starts; a newer one replaces the last.
    void RegisterChainsaw(Engine::Ref<::Chainsaw> chainsaw) { m_chainsaw = chainsaw; }
    Engine::Ref<::Chainsaw> Chainsaw() const { return m_chainsaw; }
    // The stump of the loaded stage registers itself when it wakes; none between stages.
    void RegisterStump(Engine::Ref<::Stump> stump) { m_stump = stump; }
    Engine::Ref<::Stump> Stump() const { return m_stump; }
    // Replaces the loaded game scene with a fresh one at the end of this frame, with the stage of the
    // level to play (the old stage is unloaded first): a stump is cut only once, and the start screen
    // never shows a finished play behind it. A play's tree intro starts once both have loaded.
    void LoadGameScene(GameSceneUse use);
    // Plays `level` again (a level reached so far); the progress count does not move for a replay.
    // std::out_of_range for a level not reached yet.
    void ReplayLevel(int32_t level);
    // The next level to play, as the progress manager counts it (the levels completed).
    static int32_t LevelsReached();
    // The level whose stage is loaded (or loading); -1 before the first.
    int32_t StageLevel() const { return m_stageLevel; }
    // Whether the stage of StageLevel() has finished loading.
    bool StageReady() const { return m_stageReady; }

protected:
    void OnDestroy() override;

private:
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);
    void RegisterUpgrades();
    void OnLevelComplete();
    int32_t LevelToPlay() const;
    void LoadStage(int32_t level);
    void OnStageLoaded(int32_t request);
    // Paints the stage and, for a play, fells the tree once the game scene and the stage are both in.
    void StartWhenReady();

    Engine::Ref<Engine::Canvas> m_canvas;                          // designer-set
    Engine::Ref<PXGameplay::UpgradeData> m_offlineEarningsUpgrade; // designer-set
    Engine::Ref<::Chainsaw> m_chainsaw;
    Engine::Ref<::Stump> m_stump;
    bool m_listening = false;
    bool m_listensToLevels = false;
    bool m_introOnLoad = false;
    bool m_gameSceneLoading = false;
    bool m_gameSceneReady = false;
    bool m_stageReady = false;
    int32_t m_stageLevel = -1;
    int32_t m_stageRequest = 0; // counts stage loads, so a replaced one's late callback is ignored
    int32_t m_replayLevel = -1; // -1: the next level
    ENGINE_FIELDS(m_canvas, m_offlineEarningsUpgrade)
};
