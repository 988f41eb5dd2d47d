#pragma once

namespace PXAudio
{
class AudioManager;
}

namespace PXCore
{
// The facade's access to audio. The manager is a plain object owned by the start-up behaviour for
// the whole app run, so it is held as a plain pointer.
class AudioAccess
{
public:
    explicit AudioAccess(PXAudio::AudioManager* audioManager) : m_audioManager(audioManager) {}
    PXAudio::AudioManager* GetAudioManager() const { return m_audioManager; }

private:
    PXAudio::AudioManager* m_audioManager = nullptr;
};
} // namespace PXCore
