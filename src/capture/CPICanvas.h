#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class GameObject;
}

// Keeps the capture's level-complete overlay hidden until the content reports completion.
class CPICanvas : public Engine::Behaviour
{
    ENGINE_TYPE(CPICanvas, Engine::Behaviour)

public:
    void SetLevelCompleteScreen(Engine::Ref<Engine::GameObject> screen) { m_levelCompleteScreen = screen; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLevelComplete();

    Engine::Ref<Engine::GameObject> m_levelCompleteScreen; // designer-set
    bool m_listening = false;

    ENGINE_FIELDS(m_levelCompleteScreen)
};
