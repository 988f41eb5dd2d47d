#pragma once

namespace PXAudio
{
// Registers the audio framework's reflected types (idempotent); RegisterPellixTypes calls it.
void RegisterAudioTypes();
} // namespace PXAudio
