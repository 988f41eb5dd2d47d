#pragma once

namespace PXHaptics::Haptics
{
// Registers the haptics types (idempotent); RegisterPellixTypes calls it.
void RegisterHapticsTypes();
} // namespace PXHaptics::Haptics
