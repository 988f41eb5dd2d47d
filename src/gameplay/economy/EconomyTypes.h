#pragma once

namespace PXGameplay
{
// Registers the reflected types of the economy: bank, resources, upgrades, their buttons and the
// offline-earnings pop-up.
void RegisterEconomyTypes();
} // namespace PXGameplay
