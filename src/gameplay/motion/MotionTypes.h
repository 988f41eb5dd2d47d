#pragma once

namespace PXGameplay
{
// Registers the reflected types of the motion and utility module (PXCore::RegisterPellixTypes calls it).
void RegisterMotionTypes();
} // namespace PXGameplay
