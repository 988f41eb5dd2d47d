#pragma once
#include "user_interface/Screen.h"

// The screen shown when a play is lost; its button goes back to the title screen.
class GameOverScreen : public PXUserInterface::Screen
{
    ENGINE_TYPE(GameOverScreen, PXUserInterface::Screen)

public:
    // Replaces this screen with the start screen, over a fresh game scene.
    void ResetGame();

    ENGINE_METHODS(ResetGame)
};
