#pragma once

namespace PXGameplay
{
// Registers the reflected types of the motion and utility module.
void RegisterMotionTypes();
} // namespace PXGameplay
