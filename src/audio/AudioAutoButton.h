#pragma once
#include "core/BaseBehaviour.h"

namespace PXAudio
{
// Clicks for every UI control: when a press selects a control, the sound list's AutoButton plays on
// the effects channel, unless the control is tagged DONT_TRIGGER_AUTO_SOUND_TAG or effects are off.
// Only one of them plays at a time, however many the scenes hold.
class AudioAutoButton : public PXCore::Utils::BaseBehaviour
{
    ENGINE_TYPE(PXAudio::AudioAutoButton, PXCore::Utils::BaseBehaviour)

public:
    static constexpr const char* DONT_TRIGGER_AUTO_SOUND_TAG = "DontTriggerAutoButtonSound";

protected:
    // After the UI has handled this frame's presses.
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
};
} // namespace PXAudio
