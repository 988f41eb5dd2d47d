#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Type.h"

namespace PXAudio
{
// A clip and the volume it is played at; what the sound list holds and the channels play.
struct AudioClipReference
{
    ENGINE_RECORD(PXAudio::AudioClipReference)

public:
    Engine::Ref<Engine::AudioClip> audioClip; // designer-set
    float volume = 1.0f;                      // designer-set
    ENGINE_FIELDS(audioClip, volume)
};
} // namespace PXAudio
