#pragma once

namespace PXGameplay
{
// Registers the reflected types of the touch-control kit.
void RegisterKitTypes();
} // namespace PXGameplay
