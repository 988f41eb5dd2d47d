#pragma once

namespace Engine
{
// Registers the audio types and the file formats *.wav (AudioClip) and *.mixer.json (AudioMixer).
// Idempotent; RegisterEngineTypes calls it.
void RegisterAudioEngineTypes();
} // namespace Engine
