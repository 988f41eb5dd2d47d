#pragma once
#include "user_interface/Screen.h"

// The screen shown when a level is complete; its button goes back to the title screen.
class LevelCompleteScreen : public PXUserInterface::Screen
{
    ENGINE_TYPE(LevelCompleteScreen, PXUserInterface::Screen)

public:
    // Replaces this screen with the start screen, over a fresh game scene.
    void ResetGame();

    ENGINE_METHODS(ResetGame)
};
