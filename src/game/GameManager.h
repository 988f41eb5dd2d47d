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
namespace PXGameplay
{
class UpgradeData;
}

// The game-level manager: gives the screen stack its canvas, opens the start screen, keeps a fresh
// game scene loaded (behind the start screen, or for a play) and knows the live chainsaw.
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
    // Replaces the loaded game scene with a fresh one at the end of this frame: a stump is cut only
    // once, and the start screen never shows a finished play behind it.
    void LoadGameScene(GameSceneUse use);

protected:
    void OnDestroy() override;

private:
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);
    void RegisterUpgrades();
    void OnLevelComplete();

    Engine::Ref<Engine::Canvas> m_canvas;                          // designer-set
    Engine::Ref<PXGameplay::UpgradeData> m_offlineEarningsUpgrade; // designer-set
    Engine::Ref<::Chainsaw> m_chainsaw;
    bool m_listening = false;
    bool m_listensToLevels = false;
    bool m_introOnLoad = false;
    ENGINE_FIELDS(m_canvas, m_offlineEarningsUpgrade)
};
