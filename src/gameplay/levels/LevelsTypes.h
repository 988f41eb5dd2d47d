#pragma once

namespace PXGameplay
{
// Registers the reflected types of the stage generator, its scene lists and the palettes.
void RegisterLevelsTypes();
} // namespace PXGameplay
