#pragma once

namespace PXGameplay
{
// Registers the reflected types of the touch-control kit (PXCore::RegisterPellixTypes calls it).
void RegisterKitTypes();
} // namespace PXGameplay
