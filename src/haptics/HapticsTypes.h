#pragma once

namespace PXHaptics::Haptics
{
// Registers the haptics folder's types and its start-up step (idempotent).
void RegisterHapticsTypes();
} // namespace PXHaptics::Haptics
