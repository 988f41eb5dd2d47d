/*
 * Runs the saw through a play as a chain of states held in m_canCut, m_inputEnabled and
 * m_finished. The start event leads, after a delay, to a glide that moves control point 0 of the
 * path to the stump's start point and then opens cutting. While cutting, Update turns presses and
 * releases into controller speed, and the path notices pass progress on to the stump. CutFinished
 * takes the next path and opens dragging, until MoveToCutPosition starts another glide or
 * MoveOutOfView ends the play.
 */
#include "game/Chainsaw.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/paths/SplineController.h"
#include "engine/paths/SplinePath.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "game/Stump.h"
#include "gameplay/motion/CoroutineUtils.h"

#include <glm/common.hpp>

#include <algorithm>

namespace
{
constexpr float START_DELAY = 1.0f;
constexpr float FIRST_MOVE_DURATION = 1.0f;
constexpr float DRAG_SMOOTH_TIME = 0.3f;
constexpr float CROSS_FADE = 0.1f;
constexpr float MOVE_AWAY_DISTANCE = 10.0f;
constexpr float MOVE_AWAY_DURATION = 1.0f;
} // namespace

void Chainsaw::Awake()
{
    // OnDestroy removes an equal delegate; the event would otherwise keep calling into a destroyed
    // saw.
    GameplayEvents::GameStarted.Add(Engine::BasicDelegate{this, &Chainsaw::OnGameStarted});
    m_controller = GameObject().GetComponent<Engine::SplineController>();
    m_animator = GameObject().GetComponent<Engine::Animator>();
}

void Chainsaw::Start()
{
    if (Engine::Ref<GameManager> manager = GameManager::Instance())
        manager->RegisterChainsaw(this);
}

void Chainsaw::OnDestroy()
{
    GameplayEvents::GameStarted.Remove(Engine::BasicDelegate{this, &Chainsaw::OnGameStarted});
}

void Chainsaw::OnGameStarted()
{
    // The stage's stump lives in a scene of its own; a stump wired by the designer comes first.
    if (!m_stump)
        if (Engine::Ref<GameManager> manager = GameManager::Instance())
            m_stump = manager->Stump();
    StartCoroutine(PXGameplay::CoroutineUtils::Delay(START_DELAY,
                                                     [this]
                                                     {
                                                         // The path is asked for only once the delay is over,
                                                         // so it is the one the stump holds then. Without a
                                                         // stump it becomes an empty reference, and
                                                         // MoveToCutPosition returns without a glide.
                                                         m_spline = m_stump
                                                                        ? m_stump->CutSpline()
                                                                        : Engine::Ref<Engine::SplinePath>{};
                                                         MoveToCutPosition(FIRST_MOVE_DURATION);
                                                     }));
}

// Drag input closes first, even when there is no path. A glide still running is stopped, as two of
// them would both write control point 0.
void Chainsaw::MoveToCutPosition(float duration)
{
    m_inputEnabled = false;
    if (!m_spline)
        return;
    StopCoroutine(m_moveRoutine);
    m_moveRoutine = StartCoroutine(MoveToCutRoutine(duration));
}

// The saw is not moved directly: the controller stands at position 0 of the path while the routine
// moves that end of it from the saw's present place to the stump's start point.
Engine::Routine Chainsaw::MoveToCutRoutine(float duration)
{
    const Engine::Vec3 start = Transform().Position();
    const Engine::Vec3 end = m_stump->SplineStartPoint();
    // A local copy keeps the whole glide on one path, whatever m_spline is set to meanwhile.
    const Engine::Ref<Engine::SplinePath> spline = m_spline;
    m_canCut = false;
    m_controller->SetPosition(0.0f);
    m_controller->SetSpline(spline);
    m_controller->SetEnabled(true);
    IdleChainsaw();

    float elapsed = 0.0f;
    while (elapsed < duration)
    {
        elapsed += Engine::Time::DeltaTime();
        spline->SetControlPoint(0, Engine::Math::Vector3Slerp(start, end, elapsed / duration));
        co_await Engine::NextFrame{};
    }
    // The last step can overshoot: with a duration of 1 and frames of 0.3 seconds, elapsed ends at
    // 1.2. Setting the end point outright makes the start exact, and also covers a duration of 0,
    // where the loop never runs.
    spline->SetControlPoint(0, end);
    m_canCut = true;
    m_stump->InitCut();
}

void Chainsaw::Update()
{
    const float deltaTime = Engine::Time::DeltaTime();
    if (m_canCut)
    {
        // Only the press and release edges change the speed, so a pointer already held down when
        // cutting opens does not start the saw.
        if (Engine::Input::GetMouseButtonDown(0))
        {
            if (m_animator)
                m_animator->CrossFade("ChainsawShake", CROSS_FADE);
            PlayChips(true);
            m_controller->SetSpeed(1.0f);
        }
        else if (Engine::Input::GetMouseButtonUp(0))
        {
            IdleChainsaw();
            m_controller->SetSpeed(0.0f);
        }
        if (Engine::Input::GetMouseButton(0) && m_chainsawMesh)
        {
            const Engine::Vec3 target =
                m_originalPosition + Engine::Random::InsideUnitSphere() * m_shakeAmount;
            m_chainsawMesh->SetLocalPosition(Engine::Math::SmoothDamp(m_chainsawMesh->LocalPosition(), target,
                                                                      m_vel, m_shakeSpeed, deltaTime));
        }
    }
    else if (m_inputEnabled && m_spline && Engine::Input::GetMouseButton(0))
    {
        const float horizontal = std::clamp(Engine::Input::GetAxis("Mouse X"), -1.0f, 1.0f);
        const float vertical = std::clamp(Engine::Input::GetAxis("Mouse Y"), -1.0f, 1.0f);
        const Engine::Vec3 point = m_spline->GetControlPoint(0);
        const Engine::Vec3 target{point.x + horizontal, point.y + vertical, point.z};
        Engine::Vec3 moved = Engine::Math::SmoothDamp(point, target, m_vel, DRAG_SMOOTH_TIME, deltaTime);
        // The shake shares the velocity state, so its depth part must not leak into the drag.
        moved.z = point.z;
        // At a limit the speed towards it is dropped too, so turning back answers at once.
        const Engine::Vec2 low = m_stump ? glm::max(m_dragMin, m_stump->DragMin()) : m_dragMin;
        // The allowed area is the overlap of the saw's limits and the stump's: upper limits of 4
        // and 3 give 3. It must not be empty, because std::clamp needs low <= high.
        const Engine::Vec2 high = m_stump ? glm::min(m_dragMax, m_stump->DragMax()) : m_dragMax;
        for (int axis = 0; axis < 2; ++axis)
        {
            const float limited = std::clamp(moved[axis], low[axis], high[axis]);
            if (limited != moved[axis])
            {
                moved[axis] = limited;
                m_vel[axis] = 0.0f;
            }
        }
        m_spline->SetControlPoint(0, moved);
    }
}

bool Chainsaw::WaitsForPress() const
{
    const Engine::SplineController* controller = m_controller.Get();
    // Comparing with exactly 0 works because the speeds set here are the literals 0 and 1.
    return m_canCut && !m_finished && controller && controller->Speed() == 0.0f;
}

void Chainsaw::OnCPChanged()
{
    // Counted up before the call, so the first notice of a slice passes 1; CutFinished resets the
    // count.
    ++m_segmentID;
    m_stump->PhysicsSegments(m_segmentID);
}

void Chainsaw::CutFinished()
{
    m_stump->CutFinished();
    m_canCut = false;
    // The last slice's CutFinished above has already sent the saw away; it takes no input after that.
    m_inputEnabled = !m_finished;
    IdleChainsaw();
    m_segmentID = 0;
    if (m_finished)
        return;

    m_controller->SetSpeed(0.0f);
    m_controller->SetPosition(0.0f);
    m_spline = m_stump->CutSpline();
    if (!m_spline)
        return;
    // The new path's start is brought to the saw before the controller takes the path, so the saw
    // stays in place instead of jumping to the path's own start.
    m_spline->SetControlPoint(0, Transform().Position());
    m_controller->SetSpline(m_spline);
}

void Chainsaw::MoveOutOfView()
{
    m_canCut = false;
    m_inputEnabled = false;
    // The controller is switched off because MoveAwayRoutine writes the position itself.
    m_controller->SetEnabled(false);
    m_finished = true;
    PlayChips(false);
    // A glide left running would set m_canCut again when it ended.
    StopCoroutine(m_moveRoutine);
    m_moveRoutine = StartCoroutine(MoveAwayRoutine());
}

Engine::Routine Chainsaw::MoveAwayRoutine()
{
    const Engine::Vec3 from = Transform().Position();
    const Engine::Vec3 to = from + Engine::Vec3{MOVE_AWAY_DISTANCE, 0.0f, 0.0f};
    float elapsed = 0.0f;
    while (elapsed < MOVE_AWAY_DURATION)
    {
        elapsed += Engine::Time::DeltaTime();
        Transform().SetPosition(Engine::Math::Lerp(from, to, elapsed / MOVE_AWAY_DURATION));
        co_await Engine::NextFrame{};
    }
}

void Chainsaw::IdleChainsaw()
{
    if (m_animator)
        m_animator->CrossFade("ChainsawIdle", CROSS_FADE);
    PlayChips(false);
}

void Chainsaw::PlayChips(bool play)
{
    for (const Engine::Ref<Engine::ParticleSystem>& chips : m_woodChipVFX)
    {
        if (Engine::ParticleSystem* system = chips.Get())
        {
            if (play)
                system->Play();
            else
                system->Stop();
        }
    }
}
