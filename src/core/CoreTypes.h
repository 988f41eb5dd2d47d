#pragma once

namespace PXCore
{
// Registers the reflected types of the framework's core (src/core and its folders) with the engine
// (idempotent). The layers above register their own.
void RegisterCoreTypes();
} // namespace PXCore
