#pragma once

namespace Engine
{
// Registers every reflected type of the engine (idempotent; object files call it before they build).
void RegisterEngineTypes();
} // namespace Engine
