/*
 * Shows or hides one key by switching its whole game object, and animates it by handing a state
 * name to the animator through the shared Play helper.
 */
#include "gameplay/cosmetics/PrizeBoxKeyCell.h"

#include "audio/AudioSoundList.h"
#include "audio/SoundListPlayback.h"
#include "core/ui/UIAnimator.h"
#include "engine/core/GameObject.h"

namespace PXGameplay
{
void PrizeBoxKeyCell::UseKey()
{
    GameObject().SetActive(false);
}

void PrizeBoxKeyCell::ShowKey()
{
    GameObject().SetActive(true);
}

void PrizeBoxKeyCell::Play(const char* state, std::function<void()> onFinished)
{
    if (m_anim)
        m_anim->PlayAnimation(state, std::move(onFinished));
}

void PrizeBoxKeyCell::PlayRewardedAnim(std::function<void()> callBack)
{
    Play(ANIM_PRIZECHEST_KEYAWARDED,
         [callBack = std::move(callBack)]
         {
             // Runs as the animation's finish handler, so the sound starts before callBack and
             // plays even when no callBack was given.
             PXAudio::PlaySoundListOneShot(&PXAudio::AudioSoundList::PrizeBoxKeyUnlocked);
             if (callBack)
                 callBack();
         });
}

void PrizeBoxKeyCell::PlayLockedAnim()
{
    Play(ANIM_PRIZECHEST_KEYLOCKED);
}

void PrizeBoxKeyCell::PlayUnlockedAnim()
{
    Play(ANIM_PRIZECHEST_KEYUNLOCKED);
}
} // namespace PXGameplay
