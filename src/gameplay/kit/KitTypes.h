#pragma once

namespace PXGameplay
{
// Registers the reflected types of the gameplay kit: touch controls, spline, pattern movement, ghosts and
// flocking.
void RegisterKitTypes();
} // namespace PXGameplay
