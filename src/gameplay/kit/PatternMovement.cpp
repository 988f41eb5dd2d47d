/*
 * Moves a transform by stepping a timer once a frame. Play and PlayBackwards both go through
 * Begin, which sets up a run; Update turns the timer into a ratio from 0 to 1, and Apply writes
 * the pose for it. At the end of a pass Update either starts the next loop or ends the run and
 * hands the leftover time to the callback, which is how a Pattern moves its chain on.
 */
#include "gameplay/kit/PatternMovement.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "gameplay/kit/Pattern.h"
#include "gameplay/kit/Spline.h"

#include <algorithm>

namespace PXGameplay
{
void PatternMovement::Awake()
{
    // The pattern's own Awake may adopt this movement as well; the second adoption adds no second
    // entry.
    if (Pattern* pattern = GetComponent<Pattern>())
        pattern->Internal_Adopt(*this);
}

void PatternMovement::Internal_PutUnderPattern()
{
    // Must be cleared before Start runs, or the movement would also start itself, without the
    // pattern's callback. Zero loops makes the callback come after a single pass.
    m_playAtStart = false;
    m_loops = 0;
    m_timeOffset = 0.0f;
    m_pingpong = false;
}

void PatternMovement::Start()
{
    if (m_playAtStart)
        Play({}, m_timeOffset, 1.0f);
}

Engine::Transform& PatternMovement::MovementTransform() const
{
    if (Engine::Transform* target = m_MovementTransform.Get())
        return *target;
    return Transform();
}

void PatternMovement::Begin(Callback callback, float timeOffset, float speedMultiplier, bool reversed)
{
    m_callback = callback;
    m_active = true;
    m_internalReversed = reversed;
    m_currentLoops = m_loops;
    m_timer = m_initialTime + timeOffset;
    m_speedMultiplier = speedMultiplier;
}

void PatternMovement::Play(Callback callback, float timeOffset, float speedMultiplier)
{
    Begin(callback, timeOffset, speedMultiplier, m_reversed);
}

void PatternMovement::PlayBackwards(Callback callback, float timeOffset, float speedMultiplier)
{
    // Flips the designer's setting, so a movement already marked reversed runs forwards here.
    Begin(callback, timeOffset, speedMultiplier, !m_reversed);
}

void PatternMovement::Stop(bool reset)
{
    m_active = false;
    m_timer = m_initialTime;
    m_internalReversed = m_reversed;
    m_currentLoops = m_loops;
    if (!reset)
        return;
    Engine::Transform& target = MovementTransform();
    switch (m_type)
    {
    case TYPE::ROTATION:
        target.SetLocalRotation(Engine::Math::Euler(m_initial));
        break;
    case TYPE::SCALE:
        target.SetLocalScale(m_initial);
        break;
    case TYPE::POSITION:
        target.SetLocalPosition(m_initial);
        break;
    case TYPE::SPLINE:
        target.SetLocalPosition(RequireSpline().GetPoint(0.0f));
        target.SetLocalRotation(Engine::Math::IdentityQuat());
        break;
    case TYPE::DELAY:
        break;
    }
}

void PatternMovement::ApplyOffset(Engine::Vec3 offset)
{
    m_initial += offset;
    m_end += offset;
}

void PatternMovement::GrabRotationInitial()
{
    m_initial = MovementTransform().LocalEulerAngles();
}

void PatternMovement::GrabRotationEnd()
{
    m_end = MovementTransform().LocalEulerAngles();
}

void PatternMovement::GrabScaleInitial()
{
    m_initial = MovementTransform().LocalScale();
}

void PatternMovement::GrabScaleEnd()
{
    m_end = MovementTransform().LocalScale();
}

const Spline& PatternMovement::RequireSpline() const
{
    const Spline* spline = m_spline.Get();
    if (!spline)
        throw Engine::NullReferenceError("PatternMovement on \"" + GameObject().Name() +
                                         "\": a spline movement without a spline");
    return *spline;
}

Engine::Vec3 PatternMovement::GetSplinePoint(float t) const
{
    return RequireSpline().GetPoint(t);
}

Engine::Vec3 PatternMovement::GetSplineDirection(float t) const
{
    return Engine::Math::Normalize(RequireSpline().GetVelocity(t));
}

int32_t PatternMovement::GetSplineCount() const
{
    return RequireSpline().CurveCount();
}

void PatternMovement::Update()
{
    if (!m_active)
        return;
    // A pass lasts m_duration whatever the phase. With a duration of 2 and an initial time of 0.5
    // the timer runs from 0.5 to 2.5: the ratio climbs from 0.25 to 1, then wraps and ends at 0.25
    // again.
    const float end = m_duration + m_initialTime;
    if (m_timer < end)
    {
        m_timer += Engine::Time::DeltaTime() * m_speedMultiplier;
        float tau = m_timer;
        if (tau > m_duration && m_initialTime > 0.0f)
            tau -= m_duration; // the phase wraps within the pass
        // The last step can run past the duration, so the ratio is capped at 1. The test on the
        // duration avoids a division by zero.
        Apply(m_duration > 0.0f ? std::min(tau / m_duration, 1.0f) : 1.0f);
    }
    else if (m_duration <= 0.0f)
        Apply(1.0f); // a pass of no length still lands on its end value
    if (m_timer >= end)
    {
        // Carried on so that no time is lost between passes: with a duration of 1, a timer at 1.03
        // starts the next pass 0.03 in.
        const float overshoot = m_timer - end;
        // The count is of extra passes: 2 loops play 3 passes. A negative count moves away from
        // zero, so the movement keeps looping.
        if (m_currentLoops != 0)
        {
            m_currentLoops -= 1;
            m_timer = m_initialTime + overshoot;
            if (m_pingpong)
                m_internalReversed = !m_internalReversed;
        }
        else
        {
            // Cleared before the callback, because a pattern with one movement starts this same
            // movement again from inside it; clearing afterwards would stop the new run.
            m_active = false;
            if (m_callback)
                m_callback(overshoot);
        }
    }
}

void PatternMovement::Apply(float ratio)
{
    if (m_type == TYPE::DELAY)
        return;
    Engine::Transform& target = MovementTransform();
    if (m_type == TYPE::SPLINE)
    {
        // Reversing a spline runs the curve itself backwards. The other types swap their ends
        // instead and read the curve forwards, so a slow start stays a slow start in both
        // directions.
        const float s = m_curve.Evaluate(m_internalReversed ? 1.0f - ratio : ratio);
        target.SetLocalPosition(GetSplinePoint(s));
        if (m_orientateToSplineDirection)
            target.SetRotation(
                Engine::Math::LookRotation(GetSplineDirection(s), AxisOf(m_rotationDirectionVector, target)));
        return;
    }
    const Engine::Vec3 from = m_internalReversed ? m_end : m_initial;
    const Engine::Vec3 to = m_internalReversed ? m_initial : m_end;
    const Engine::Vec3 value = Engine::Math::Lerp(from, to, m_curve.Evaluate(ratio));
    switch (m_type)
    {
    case TYPE::ROTATION:
        target.SetLocalRotation(Engine::Math::Euler(value));
        break;
    case TYPE::SCALE:
        target.SetLocalScale(value);
        break;
    case TYPE::POSITION:
        target.SetLocalPosition(value);
        break;
    case TYPE::SPLINE:
    case TYPE::DELAY:
        break;
    }
}
} // namespace PXGameplay
