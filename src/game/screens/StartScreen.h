#pragma once
#include "user_interface/Screen.h"

// The title screen; its start button begins a play.
class StartScreen : public PXUserInterface::Screen
{
    ENGINE_TYPE(StartScreen, PXUserInterface::Screen)

public:
    // Replaces this screen with the game screen; a fresh game scene comes up for the play.
    void StartGame();

    ENGINE_METHODS(StartGame)

protected:
    void Start() override;
};
