#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "gameplay/kit/PressDrag.h"
#include "gameplay/kit/TouchArea.h"

namespace Engine
{
class Component;
}

namespace PXGameplay
{
class IOffsetControllable;

// Turns the drag from the press point on a TouchArea into an unlimited offset (screen widths) for a
// controllable object, with the joystick's dead zone and no graphic.
class OffsetControl : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::OffsetControl, Engine::Behaviour)

public:
    // The controllable must be a component; std::invalid_argument otherwise.
    void RegisterControllable(IOffsetControllable& controllable);
    void DeregisterControllble();
    // Measures from the current pointer from now on, while pressed.
    void ResetOffset();

    void SetDeadZone(float value) { m_deadZone = value; }
    void SetFactor(float value) { m_factor = value; }
    bool MouseDown() const { return m_drag.MouseDown(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandleInput(TouchArea::PressType press);
    IOffsetControllable* Controllable() const;

    float m_deadZone = 0.05f; // designer-set
    float m_factor = 1.0f;    // designer-set
    Engine::Ref<Engine::Component> m_controllable;
    PressDrag m_drag;
    ENGINE_FIELDS(m_deadZone, m_factor)
};
} // namespace PXGameplay
