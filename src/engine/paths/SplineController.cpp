/*
 * Registers with the system while enabled, and on each step moves the position along the path,
 * places the object there, then raises the notices. The first step after a start over, or after
 * the number of control points changes, works out which point comes next; later steps only carry
 * that index forward, so riding backwards announces nothing and never rearms a point.
 */
#include "engine/paths/SplineController.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/paths/SplinePath.h"
#include "engine/paths/SplineSystem.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine
{
namespace
{
// Float steps that should land exactly on a point's distance may fall a hair short.
constexpr float REACH_TOLERANCE = 1e-4f;
} // namespace

SplineController::SplineController() = default;
SplineController::~SplineController() = default;

void SplineController::OnEnable()
{
    SplineSystem::Get().Add(*this);
}

void SplineController::OnDisable()
{
    // Slot -1 means no system holds this controller, and asking for one could fail when no
    // application runs.
    if (m_systemSlot >= 0)
        SplineSystem::Get().Remove(*this);
}

void SplineController::SetSpline(Ref<SplinePath> spline)
{
    m_spline = spline;
    StartOver();
}

void SplineController::SetPosition(float position)
{
    m_position = position;
    StartOver();
}

void SplineController::StartOver()
{
    m_tracking = false;
    m_endFired = false;
    m_lastPassed = -1;
    ++m_starts;
}

void SplineController::Internal_Animate(float deltaTime)
{
    SplinePath* path = m_spline.Get();
    if (!path || !path->Internal_CheckRideable())
        return;
    const float length = path->Length();
    const int32_t count = path->ControlPointCount();
    if (!m_tracking || m_trackedCount != count)
    {
        // Points at or before the start position count as passed already.
        m_position = std::clamp(m_position, 0.0f, length);
        // With points at 0, 5 and 10 and a position of 5, this stops at index 2, so the first
        // notice is for the point at 10.
        m_nextPoint = 0;
        while (m_nextPoint < count && path->ControlPointDistance(m_nextPoint) <= m_position + REACH_TOLERANCE)
            ++m_nextPoint;
        m_trackedCount = count;
        m_tracking = true;
    }
    m_position = std::clamp(m_position + m_speed * deltaTime, 0.0f, length);

    Engine::Transform& transform = Transform();
    transform.SetPosition(path->GetPointAtDistance(m_position));
    if (m_orientToPath)
    {
        const Vec3 direction = path->GetDirectionAtDistance(m_position);
        if (direction != Vec3{0.0f})
            transform.SetRotation(Math::LookRotation(direction));
    }

    // Handlers run in the middle of the step, so the reference and the start count are taken first
    // to detect what they did.
    const Ref<SplineController> self(this);
    const uint32_t starts = m_starts;
    while (m_nextPoint < count && path->ControlPointDistance(m_nextPoint) <= m_position + REACH_TOLERANCE)
    {
        m_lastPassed = m_nextPoint++;
        m_onControlPointPassed.Invoke();
        // A handler may have moved the controller to another path, disabled or destroyed it.
        if (!self.Get() || m_starts != starts || !IsActiveAndEnabled() || m_spline.Get() != path)
            return;
    }
    if (!m_endFired && m_position >= length - REACH_TOLERANCE)
    {
        // Set before the handlers run: one that calls SetPosition clears the flag again, and
        // setting it afterwards would undo that.
        m_endFired = true;
        m_onEndReached.Invoke();
    }
}
} // namespace Engine
