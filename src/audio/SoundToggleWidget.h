#pragma once
#include "core/BaseBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace PXGameplay
{
// A sound switch: shows m_on while music is on and m_off otherwise; a press turns music and effects
// together to the opposite of the music switch.
class SoundToggleWidget : public PXCore::Utils::BaseBehaviour
{
    ENGINE_TYPE(PXGameplay::SoundToggleWidget, PXCore::Utils::BaseBehaviour)

public:
    // Bound to the switch's button.
    void OnMusicTooglePressed();
    // What files set: the objects shown for on and for off.
    void SetObjects(Engine::Ref<Engine::GameObject> on, Engine::Ref<Engine::GameObject> off)
    {
        m_on = on;
        m_off = off;
    }

protected:
    void Start() override;

private:
    void Refresh();

    Engine::Ref<Engine::GameObject> m_on;  // designer-set
    Engine::Ref<Engine::GameObject> m_off; // designer-set
    ENGINE_FIELDS(m_on, m_off)
    ENGINE_METHODS(OnMusicTooglePressed)
};
} // namespace PXGameplay
