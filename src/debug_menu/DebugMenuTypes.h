#pragma once

namespace PXDebug
{
// Registers the debug menu's reflected types with the engine (idempotent).
void RegisterDebugMenuTypes();
} // namespace PXDebug
