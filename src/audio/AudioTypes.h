#pragma once

namespace PXAudio
{
// Registers the audio folder's reflected types and its start-up step (idempotent).
void RegisterAudioTypes();
} // namespace PXAudio
