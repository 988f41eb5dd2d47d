#pragma once

namespace PXCore
{
// Registers every reflected type of the framework with the engine (idempotent).
void RegisterPellixTypes();
} // namespace PXCore
