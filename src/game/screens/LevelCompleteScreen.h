#pragma once
#include "engine/core/Ref.h"
#include "user_interface/Screen.h"

#include <cstdint>

namespace Engine
{
class Text;
}

// The screen shown when a level is complete: the run's score against the records, and the level
// reached when the level's XP brings one; its button goes back to the title screen.
class LevelCompleteScreen : public PXUserInterface::Screen
{
    ENGINE_TYPE(LevelCompleteScreen, PXUserInterface::Screen)

public:
    static constexpr const char* LEVEL_UP = "Card/LevelUp"; // a text in the screen's template

    // Replaces this screen with the start screen, over a fresh game scene.
    void ResetGame();

    static constexpr int64_t LEVEL_COMPLETE_COINS = 100;

protected:
    void Awake() override;
    // Pays the level's coins once, as the screen appears.
    void Start() override;
    void OnDestroy() override;

private:
    void ShowLevelUp(int32_t level, int32_t reward);

    Engine::Ref<Engine::Text> m_levelUp;
    bool m_listening = false;

    ENGINE_METHODS(ResetGame)
};
