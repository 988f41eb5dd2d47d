/*
 * Pairs each named game sound with its clip and volume, for the audio manager to hand out through
 * its delegate.
 */
#pragma once
#include "audio/AudioClipReference.h"
#include "engine/assets/DataAsset.h"

namespace PXAudio
{
// The game's named sounds (a designer asset); an entry without a clip plays nothing.
class AudioSoundList : public Engine::DataAsset
{
    ENGINE_TYPE(PXAudio::AudioSoundList, Engine::DataAsset)

public:
    AudioClipReference Example;
    // PlayButtonClick picks this one or ButtonNegative and plays it on the effects channel.
    AudioClipReference ButtonPositive;
    AudioClipReference ButtonNegative;
    // AudioAutoButton plays this as a one-shot, without replacing the clip set on the effects
    // channel.
    AudioClipReference AutoButton;
    AudioClipReference UpgradeButton;
    AudioClipReference Talk;
    AudioClipReference NewRecord;
    AudioClipReference PrizeBoxCoins;
    AudioClipReference PrizeBoxTopReward;
    AudioClipReference PrizeBoxKeyUnlocked;
    AudioClipReference ProgressRewardTargetHit;
    AudioClipReference MusicMain;
    AudioClipReference MusicMenu;
    ENGINE_FIELDS(Example, ButtonPositive, ButtonNegative, AutoButton, UpgradeButton, Talk, NewRecord,
                  PrizeBoxCoins, PrizeBoxTopReward, PrizeBoxKeyUnlocked, ProgressRewardTargetHit, MusicMain,
                  MusicMenu)
};
} // namespace PXAudio
