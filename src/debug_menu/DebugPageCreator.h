#pragma once
#include "engine/core/Behaviour.h"

namespace PXDebug
{
// Adds the standard pages to the PellixDebugMenu on its object when that object starts: "Core",
// "Debug Menu", "Debugger Settings", "Logger", "Graphics", "Device Info"; then lets the menu settle.
class DebugPageCreator : public Engine::Behaviour
{
    ENGINE_TYPE(PXDebug::DebugPageCreator, Engine::Behaviour)

protected:
    void Start() override;
};
} // namespace PXDebug
