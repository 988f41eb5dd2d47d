#pragma once
#include "engine/core/Behaviour.h"

namespace PXGameplay
{
// Keeps the system pointer hidden while it runs (every frame, so nothing else shows it again).
class HideCursor : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::HideCursor, Engine::Behaviour)

protected:
    void Update() override;
};
} // namespace PXGameplay
