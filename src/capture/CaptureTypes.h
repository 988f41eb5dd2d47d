#pragma once

// Registers the capture mode's reflected types with the engine (idempotent).
void RegisterCaptureTypes();
