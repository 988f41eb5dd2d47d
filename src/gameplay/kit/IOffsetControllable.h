#pragma once
#include "engine/math/Types.h"

namespace PXGameplay
{
// An object steered by an OffsetControl: told when a press starts and stops, and the unlimited drag
// vector (screen widths) while it lasts.
class IOffsetControllable
{
public:
    virtual ~IOffsetControllable() = default;
    virtual void ControlStart() = 0;
    virtual void ControlStop() = 0;
    virtual void ControlChanged(Engine::Vec2 offset) = 0;
};
} // namespace PXGameplay
