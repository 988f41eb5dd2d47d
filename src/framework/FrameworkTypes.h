#pragma once

namespace PXCore
{
// Registers the reflected types, and the start-up steps, of every framework folder with the engine, layer
// by layer: the engine, the core, then the services (audio, haptics, the screen stack, motion, the
// touch-control kit, the capture mode, progress and scores). Idempotent. A game calls it before its own
// registration.
void RegisterFrameworkTypes();
} // namespace PXCore
