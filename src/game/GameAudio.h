#pragma once
#include "audio/AudioClipReference.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>

class Stump;

// The sound and feel of the cutting play, kept out of the moving parts: it watches the play and
// answers with the saw's idle and cutting loops on the effects channel, a crack and a light haptic
// tick for each group of pieces that falls, the chime of the reveal and the music.
class GameAudio : public Engine::Behaviour
{
    ENGINE_TYPE(GameAudio, Engine::Behaviour)

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Loop
    {
        None,
        Idle,
        Cut,
    };

    PXAudio::AudioClipReference m_idle;  // designer-set
    PXAudio::AudioClipReference m_cut;   // designer-set
    PXAudio::AudioClipReference m_crack; // designer-set
    PXAudio::AudioClipReference m_chime; // designer-set
    PXAudio::AudioClipReference m_music; // designer-set

    Engine::Ref<Stump> m_stump;
    Loop m_loop = Loop::None;
    int32_t m_released = 0;
    bool m_revealed = false;
    ENGINE_FIELDS(m_idle, m_cut, m_crack, m_chime, m_music)
};
