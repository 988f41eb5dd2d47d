#pragma once
#include "engine/core/Behaviour.h"

namespace Engine
{
// Goes with the object AudioSource::PlayClipAtPoint makes: destroys it once the object's source has
// finished, so the source is released only after its voice has played the whole clip.
class TemporaryAudio final : public Behaviour
{
    ENGINE_TYPE(Engine::TemporaryAudio, Engine::Behaviour)

protected:
    void Update() override;
};
} // namespace Engine
