#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "user_interface/Screen.h"

#include <cstdint>

namespace Engine
{
class Text;
}

// The screen shown when a level is complete: the run's score against the records, the level reached
// when the level's XP brings one, and the coins rolling up as the level's coins are paid; its button
// goes back to the title screen.
class LevelCompleteScreen : public PXUserInterface::Screen
{
    ENGINE_TYPE(LevelCompleteScreen, PXUserInterface::Screen)

public:
    static constexpr const char* LEVEL_UP = "Card/LevelUp"; // a text in the screen's template

    // Replaces this screen with the start screen, over a fresh game scene (paying the level's coins
    // first when they have not come yet).
    void ResetGame();

    static constexpr int64_t LEVEL_COMPLETE_COINS = 100;
    // Seconds between the screen coming up and the level's coins being paid, so that its coin counter
    // has started on the amount before and rolls up in sight.
    static constexpr float COINS_PAY_DELAY = 0.5f;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine PayAfterDelay();
    void PayLevelCoins();
    void ShowLevelUp(int32_t level, int32_t reward);

    Engine::Ref<Engine::Text> m_levelUp;
    bool m_listening = false;
    bool m_coinsPaid = false;

    ENGINE_METHODS(ResetGame)
};
