#pragma once
#include "audio/AudioClipReference.h"

namespace PXAudio
{
class AudioSoundList;

// One clip of the game's sound list on the effects channel, through the facade: PlaySoundListSFX as
// the channel's clip (replacing what it plays), PlaySoundListOneShot over it. Nothing happens before
// audio has started or without a sound list.
void PlaySoundListSFX(AudioClipReference AudioSoundList::*clip);
void PlaySoundListOneShot(AudioClipReference AudioSoundList::*clip);
} // namespace PXAudio
