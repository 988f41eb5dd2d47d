#pragma once
#include "user_interface/Screen.h"

// The level list screen.
class LevelSelectScreen : public PXUserInterface::Screen
{
    ENGINE_TYPE(LevelSelectScreen, PXUserInterface::Screen)
};
