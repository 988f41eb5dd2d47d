#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace Engine
{
class Canvas;
class Transform;
} // namespace Engine

// Keeps a UI element over a world object: its local position is the target's place on the canvas (as
// the main camera sees it) plus an offset. Placed at its first frame (on the screen manager's canvas
// when none is set) and then every frame while m_follow is on.
class UIFollowWorldSpaceObject : public Engine::Behaviour
{
    ENGINE_TYPE(UIFollowWorldSpaceObject, Engine::Behaviour)

public:
    void SetCanvas(Engine::Ref<Engine::Canvas> canvas) { m_canvas = canvas; }
    void SetTarget(Engine::Ref<Engine::Transform> trans) { m_followTarget = trans; }
    bool Follow() const { return m_follow; }
    void SetFollow(bool follow) { m_follow = follow; }
    Engine::Vec2 Offset() const { return m_offset; }
    void SetOffset(Engine::Vec2 offset) { m_offset = offset; }

protected:
    void Start() override;
    void Update() override;

private:
    void Place();

    Engine::Ref<Engine::Transform> m_followTarget; // designer-set
    Engine::Ref<Engine::Canvas> m_canvas;          // designer-set
    bool m_follow = true;                          // designer-set
    Engine::Vec2 m_offset{0.0f};                   // designer-set
    ENGINE_FIELDS(m_followTarget, m_canvas, m_follow, m_offset)
};
