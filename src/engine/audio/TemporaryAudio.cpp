/*
 * Polls the source on its own object and destroys that object once the source is finished or
 * missing.
 */
#include "engine/audio/TemporaryAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace Engine
{
void TemporaryAudio::Update()
{
    const AudioSource* source = GameObject().GetComponent<AudioSource>();
    if (!source || source->HasFinished())
        Object::Destroy(&GameObject());
}
} // namespace Engine
