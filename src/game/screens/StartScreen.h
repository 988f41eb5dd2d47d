#pragma once
#include "user_interface/Screen.h"

// The title screen; its start button begins a play, its levels button lists the levels.
class StartScreen : public PXUserInterface::Screen
{
    ENGINE_TYPE(StartScreen, PXUserInterface::Screen)

public:
    // Replaces this screen with the game screen; a fresh game scene comes up for the play.
    void StartGame();
    // Opens the level list over this screen (its back control comes back here).
    void OpenLevelSelect();

    ENGINE_METHODS(StartGame, OpenLevelSelect)

protected:
    void Start() override;
};
