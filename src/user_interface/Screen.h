#pragma once
#include "engine/core/Behaviour.h"

namespace PXUserInterface
{
// Base of every full-screen page of the screen stack. The back control and a tap on the dark
// backdrop are bound to the two hooks, which leave the screen by default.
class Screen : public Engine::Behaviour
{
    ENGINE_TYPE(PXUserInterface::Screen, Engine::Behaviour)

public:
    // Both pop the current screen.
    virtual void OnBackPressed();
    virtual void OnBlackClicked();

    ENGINE_METHODS(OnBackPressed, OnBlackClicked)
};
} // namespace PXUserInterface
