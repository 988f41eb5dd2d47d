/*
 * Plays one clip, picked by a pointer to member, from the current sound list, after a shared
 * lookup that yields the audio access only when both a manager and a list exist.
 */
#include "audio/SoundListPlayback.h"

#include "audio/AudioManager.h"
#include "audio/AudioSoundList.h"
#include "core/AudioAccess.h"
#include "core/Umbrella.h"

namespace PXAudio
{
namespace
{
// The facade's audio and the sound list; both null when there is nothing to play with.
PXCore::AudioAccess* AudioWithSounds(Engine::Ref<AudioSoundList>& sounds)
{
    PXCore::AudioAccess* audio = PXCore::Umbrella::Audio();
    // The manager is tested first because AudioSoundList() throws without one.
    if (!audio || !audio->GetAudioManager())
        return nullptr;
    sounds = audio->AudioSoundList();
    return sounds ? audio : nullptr;
}
} // namespace

void PlaySoundListSFX(AudioClipReference AudioSoundList::*clip)
{
    Engine::Ref<AudioSoundList> sounds;
    // The positional arguments mean no delay, forced, not looping, no callback and pitch 1.
    if (PXCore::AudioAccess* audio = AudioWithSounds(sounds))
        audio->PlaySFX((*sounds).*clip, 0, true, false, {}, AudioManager::CHANNEL_SFX, 1.0f);
}

void PlaySoundListOneShot(AudioClipReference AudioSoundList::*clip)
{
    Engine::Ref<AudioSoundList> sounds;
    if (PXCore::AudioAccess* audio = AudioWithSounds(sounds))
        audio->PlayOneShotSFX((*sounds).*clip, 1.0f, AudioManager::CHANNEL_SFX, 1.0f);
}
} // namespace PXAudio
