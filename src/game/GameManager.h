#pragma once
#include "core/MonoSingleton.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Canvas;
}
class Chainsaw;

// The game-level manager: gives the screen stack its canvas, opens the start screen and knows the
// live chainsaw.
class GameManager : public PXCore::Utils::MonoSingleton<GameManager>
{
    ENGINE_TYPE(GameManager, PXCore::Utils::MonoSingleton<GameManager>)

public:
    void Init() override;
    // The chainsaw registers itself when it starts; a newer one replaces the last.
    void RegisterChainsaw(Engine::Ref<::Chainsaw> chainsaw) { m_chainsaw = chainsaw; }
    Engine::Ref<::Chainsaw> Chainsaw() const { return m_chainsaw; }

private:
    Engine::Ref<Engine::Canvas> m_canvas; // designer-set
    Engine::Ref<::Chainsaw> m_chainsaw;
    ENGINE_FIELDS(m_canvas)
};
