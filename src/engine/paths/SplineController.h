#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/PersistentEvent.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace Engine
{
class SplinePath;

// Moves its object along a SplinePath: Speed world units a second along the curve, from Position
// (units from the path's start, clamped to its ends). It runs in the animation phase of the frame
// loop, after every Update and routine, so a control point moved this frame is followed this frame;
// at speed 0 the object still follows the point at Position.
//
// Notices, wired in asset files ("m_onControlPointPassed": [{"target": ..., "method": ...}]) or by
// code listeners: a control point is passed when the position reaches it moving forward, once per
// index and in index order (several in one frame if one step goes past several); the point the
// controller starts on (at or before Position when Position or the path is set) does not count. The
// end is reached once. Setting Position or Spline starts both over.
class SplineController : public Behaviour
{
    ENGINE_TYPE(Engine::SplineController, Engine::Behaviour)

public:
    SplineController();
    ~SplineController() override;

    Ref<SplinePath> Spline() const { return m_spline; }
    void SetSpline(Ref<SplinePath> spline);
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    float Position() const { return m_position; }
    void SetPosition(float position);
    // Turns the object to face along the path (up stays world up).
    bool OrientToPath() const { return m_orientToPath; }
    void SetOrientToPath(bool orient) { m_orientToPath = orient; }

    PersistentEvent& OnControlPointPassed() { return m_onControlPointPassed; }
    PersistentEvent& OnEndReached() { return m_onEndReached; }
    // The index of the control point the last notice was about; -1 before the first.
    int32_t LastPassedControlPoint() const { return m_lastPassed; }
    bool IsEndReached() const { return m_endFired; }

    // The animation phase: one step of `deltaTime` seconds.
    void Internal_Animate(float deltaTime);
    int32_t m_systemSlot = -1;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartOver();

    Ref<SplinePath> m_spline;               // designer-set
    float m_speed = 1.0f;                   // designer-set
    float m_position = 0.0f;                // designer-set
    bool m_orientToPath = false;            // designer-set
    PersistentEvent m_onControlPointPassed; // designer-set
    PersistentEvent m_onEndReached;         // designer-set

    bool m_tracking = false; // the next point and the end flag belong to the current path and start
    int32_t m_nextPoint = 0;
    int32_t m_trackedCount = 0;
    int32_t m_lastPassed = -1;
    bool m_endFired = false;
    uint32_t m_starts = 0; // grows at each start over; a notice handler that starts over ends the step
    ENGINE_FIELDS(m_spline, m_speed, m_position, m_orientToPath, m_onControlPointPassed, m_onEndReached)
};
} // namespace Engine
