#pragma once
#include "engine/core/Behaviour.h"

// The capture's level-complete overlay; its continue button starts the capture over.
class CPILevelCompleteScreen : public Engine::Behaviour
{
    ENGINE_TYPE(CPILevelCompleteScreen, Engine::Behaviour)

public:
    // Reloads the active scene by its name (at the end of the frame).
    void PressedContinue();

private:
    ENGINE_METHODS(PressedContinue)
};
