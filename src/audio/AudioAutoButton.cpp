/*
 * Plays a click when a press of pointer 0 leaves a Selectable as the selected object. Enabled
 * instances share one list, which OnEnable and OnDisable keep up to date, and LateUpdate carries
 * on only for the instance at its front. That one checks the manager, the effects switch and the
 * sound list before it looks at the input.
 */
#include "audio/AudioAutoButton.h"

#include "audio/AudioManager.h"
#include "audio/AudioSoundList.h"
#include "core/AudioAccess.h"
#include "core/Umbrella.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <vector>

namespace PXAudio
{
namespace
{
// Enabled instances in the order they were enabled; the first one plays.
std::vector<AudioAutoButton*>& Live()
{
    static std::vector<AudioAutoButton*> live;
    return live;
}

// The control a press of pointer 0 selected this frame, if any.
Engine::GameObject* PressedControl()
{
    if (!Engine::Input::GetMouseButtonDown(0))
        return nullptr;
    Engine::EventSystem* events = Engine::EventSystem::Current();
    Engine::GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
    // A selected object without a Selectable counts as no control and makes no sound.
    return selected && selected->GetComponent<Engine::Selectable>() ? selected : nullptr;
}
} // namespace

void AudioAutoButton::OnEnable()
{
    Live().push_back(this);
}

void AudioAutoButton::OnDisable()
{
    // When the front instance leaves, the next one in the list takes over the clicks.
    std::erase(Live(), this);
}

void AudioAutoButton::LateUpdate()
{
    if (Live().empty() || Live().front() != this)
        return;
    PXCore::AudioAccess* audio = PXCore::Umbrella::Audio();
    if (!audio || !audio->GetAudioManager() || !audio->SFXEnabled())
        return;
    const Engine::Ref<AudioSoundList> sounds = audio->AudioSoundList();
    if (!sounds || !sounds->AutoButton.audioClip)
        return;
    Engine::GameObject* control = PressedControl();
    if (!control || control->CompareTag(DONT_TRIGGER_AUTO_SOUND_TAG))
        return;
    audio->PlayOneShotSFX(sounds->AutoButton, 1.0f, AudioManager::CHANNEL_SFX, 1.0f);
}
} // namespace PXAudio
