#pragma once

namespace PXCore
{
class ServiceStartUpContext;
}

namespace PXAudio
{
// The audio step of the start-up: the audio manager over the bootstrap's audio interface asset, kept
// for the app run and published through the facade. Without an audio interface the manager stays
// without channels.
void StartAudioService(PXCore::ServiceStartUpContext& context);
} // namespace PXAudio
