#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "gameplay/kit/PressDrag.h"
#include "gameplay/kit/TouchArea.h"

namespace Engine
{
class Canvas;
class Component;
class RectTransform;
} // namespace Engine

namespace PXGameplay
{
class IJoyControllable;

// Turns the drag from the press point on a TouchArea into a steering vector (screen widths, so it
// means the same on every resolution) for a controllable object, with a dead zone around the press and
// an anchor that follows the finger once it is dragged farther than the follow distance.
class VirtualJoystick : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::VirtualJoystick, Engine::Behaviour)

public:
    // The controllable must be a component (so the joystick can tell when it is gone);
    // std::invalid_argument otherwise.
    void RegisterControllable(IJoyControllable& controllable, bool useFixedUpdate = false);
    void DeregisterControllble();
    void RegisterUIVisuals(Engine::RectTransform& uiVIsual);

    void SetCanvas(Engine::Canvas* canvas);
    void SetFollowDistance(float value) { m_followDistance = value; }
    void SetDeadZone(float value) { m_deadZone = value; }
    void SetFactor(float value) { m_factor = value; }

    bool MouseDown() const { return m_drag.MouseDown(); }
    bool Moving() const { return m_drag.Moving(); }
    // Screen pixels.
    Engine::Vec3 Anchor() const { return m_drag.Anchor(); }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void HandleInput(TouchArea::PressType press);
    void Step();
    IJoyControllable* Controllable() const;
    void ShowVisualsAt(Engine::Vec3 screenPosition);
    void HideVisuals();

    float m_followDistance = 0.3f;        // designer-set
    float m_deadZone = 0.05f;             // designer-set
    float m_factor = 1.0f;                // designer-set
    Engine::Ref<Engine::Canvas> m_canvas; // designer-set
    Engine::Ref<Engine::Component> m_controllable;
    Engine::Ref<Engine::RectTransform> m_uiVisuals; // designer-set
    PressDrag m_drag;
    bool m_useFixedUpdate = false;
    ENGINE_FIELDS(m_followDistance, m_deadZone, m_factor, m_canvas, m_uiVisuals, m_useFixedUpdate)
};
} // namespace PXGameplay
