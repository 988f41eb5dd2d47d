#pragma once

namespace Engine
{
// Registers the UI's reflected types and its asset loaders; called from RegisterEngineTypes.
void RegisterUITypes();
} // namespace Engine
