#pragma once
#include "user_interface/Screen.h"

// The screen shown during the cutting play.
class GameScreen : public PXUserInterface::Screen
{
    ENGINE_TYPE(GameScreen, PXUserInterface::Screen)
};
