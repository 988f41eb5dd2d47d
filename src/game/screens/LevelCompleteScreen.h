#pragma once
#include "user_interface/Screen.h"

#include <cstdint>

// The screen shown when a level is complete; its button goes back to the title screen.
class LevelCompleteScreen : public PXUserInterface::Screen
{
    ENGINE_TYPE(LevelCompleteScreen, PXUserInterface::Screen)

public:
    // Replaces this screen with the start screen, over a fresh game scene.
    void ResetGame();

    static constexpr int64_t LEVEL_COMPLETE_COINS = 100;

protected:
    // Pays the level's coins once, as the screen appears.
    void Start() override;

    ENGINE_METHODS(ResetGame)
};
