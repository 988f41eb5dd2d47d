#pragma once
#include "engine/math/Types.h"

namespace PXGameplay
{
// An object steered by a VirtualJoystick: told when a press starts and stops, and the drag vector
// (screen widths) while it lasts.
class IJoyControllable
{
public:
    virtual ~IJoyControllable() = default;
    virtual void ControlStart() = 0;
    virtual void ControlStop() = 0;
    virtual void ControlChanged(Engine::Vec2 offset) = 0;
};
} // namespace PXGameplay
