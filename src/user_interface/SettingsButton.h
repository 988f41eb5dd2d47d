#pragma once
#include "engine/core/Behaviour.h"

namespace PXUserInterface
{
// A screen's settings button: opens the settings pop-up.
class SettingsButton : public Engine::Behaviour
{
    ENGINE_TYPE(PXUserInterface::SettingsButton, Engine::Behaviour)

public:
    void OnPress();

private:
    ENGINE_METHODS(OnPress)
};
} // namespace PXUserInterface
