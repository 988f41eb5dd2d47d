/*
 * Measures the stroke between a press and its release and raises at most one direction event for
 * it. The press stores position and time; the release turns them into distance, speed and angle,
 * which must all pass their limits.
 */
#include "gameplay/kit/SwipeDetector.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace
{
// Degrees between v and the unit vector axis, 0..180.
float AngleTo(Engine::Vec2 v, Engine::Vec2 axis)
{
    // Rounding can push the quotient slightly past 1, where acos would return NaN. v must not have
    // zero length.
    const float cosine = std::clamp(glm::dot(v, axis) / glm::length(v), -1.0f, 1.0f);
    return std::acos(cosine) * 180.0f / 3.14159265358979f;
}
} // namespace

void SwipeDetector::Update()
{
    const Engine::Vec3 pointer = Engine::Input::MousePosition();
    if (Engine::Input::GetMouseButtonDown(0))
    {
        m_startPos = Engine::Vec2(pointer);
        m_mouseDownTime = static_cast<float>(Engine::Time::Time());
    }
    if (!Engine::Input::GetMouseButtonUp(0))
        return;
    const Engine::Vec2 v = Engine::Vec2(pointer) - m_startPos;
    const float distance = glm::length(v);
    const float duration = static_cast<float>(Engine::Time::Time()) - m_mouseDownTime;
    // A press and release in one frame has no duration: infinitely fast, judged by distance alone.
    const bool fastEnough = duration <= 0.0f ? distance > 0.0f : distance / duration > m_minSpeed;
    if (!fastEnough || !(distance > m_minDist))
        return;
    // Horizontal is tested first and wins if the limit exceeds 45 degrees. For v = (90, 30), a is
    // about 161.6, so 180 - a = 18.4 raises right.
    const float a = AngleTo(v, {-1.0f, 0.0f});
    if (a < m_maxAngleDiff)
        m_onSwipeLeft.Invoke();
    else if (180.0f - a < m_maxAngleDiff)
        m_onSwipeRight.Invoke();
    else
    {
        const float b = AngleTo(v, {0.0f, 1.0f});
        if (b < m_maxAngleDiff)
            m_onSwipeUp.Invoke();
        else if (180.0f - b < m_maxAngleDiff)
            m_onSwipeDown.Invoke();
    }
}
