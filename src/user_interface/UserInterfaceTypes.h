#pragma once

namespace PXUserInterface
{
// Registers the screen stack and the settings pop-up with the engine (idempotent).
void RegisterUserInterfaceTypes();
} // namespace PXUserInterface
