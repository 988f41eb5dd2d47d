#pragma once

// Registers the game's reflected types with the engine; the framework's come first
// (PXCore::RegisterFrameworkTypes).
void RegisterGameTypes();
