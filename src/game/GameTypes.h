#pragma once

// Registers every reflected type of the game (and of the layers below it) with the engine.
void RegisterGameTypes();
