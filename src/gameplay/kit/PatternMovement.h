#pragma once
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "gameplay/kit/DirectionVector.h"

#include <cstdint>

namespace Engine
{
class Transform;
}

namespace PXGameplay
{
class Spline;

// A designer-set timed motion of an object: a rotation, scale, position move, a run along a spline or
// a pure delay, shaped by a curve, optionally reversed, ping-ponged, looped, started part-way through
// its pass (a phase) and sped up or slowed down. A Pattern on the same object chains these.
class PatternMovement : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::PatternMovement, Engine::Behaviour)

public:
    enum class TYPE : int32_t
    {
        DELAY = 0,
        ROTATION = 1,
        SCALE = 2,
        POSITION = 3,
        SPLINE = 4,
    };
    // Called at the end of the last pass with the time the frame ran past it.
    using Callback = Engine::Delegate<void(float)>;

    void Play(Callback callback = {}, float timeOffset = 0.0f, float speedMultiplier = 1.0f);
    void PlayBackwards(Callback callback = {}, float timeOffset = 0.0f, float speedMultiplier = 1.0f);
    void Stop(bool reset);
    void Pause() { m_active = false; }

    void SetLoops(int32_t loops) { m_loops = loops; }
    void SetMovementTarget(Engine::Ref<Engine::Transform> trans) { m_MovementTransform = trans; }
    void SetPositionInitial(Engine::Vec3 pos) { m_initial = pos; }
    void SetPositionEnd(Engine::Vec3 pos) { m_end = pos; }
    void ApplyOffset(Engine::Vec3 offset);
    void GrabRotationInitial();
    void GrabRotationEnd();
    void GrabScaleInitial();
    void GrabScaleEnd();
    void SetEditorValues(Engine::Color direction) { m_directionColour = direction; }

    // Set-up from code (files set the fields).
    void SetPatternType(TYPE type) { m_type = type; }
    void SetDuration(float duration) { m_duration = duration; }
    void SetPingPong(bool pingpong) { m_pingpong = pingpong; }
    void SetReversed(bool reversed) { m_reversed = reversed; }
    void SetInitialTime(float seconds) { m_initialTime = seconds; }
    void SetTimeOffset(float seconds) { m_timeOffset = seconds; }
    void SetPlayAtStart(bool play) { m_playAtStart = play; }
    void SetCurve(Engine::AnimationCurve curve) { m_curve = std::move(curve); }
    void SetSpline(Engine::Ref<Spline> spline) { m_spline = spline; }

    int32_t Loops() const { return m_loops; }
    TYPE PatternType() const { return m_type; }
    bool PlayAtStart() const { return m_playAtStart; }
    float Duration() const { return m_duration; }
    Engine::Vec3 Initial() const { return m_initial; }
    Engine::Vec3 End() const { return m_end; }
    Engine::Transform& MovementTransform() const;
    DirectionVector RotationDirectionVector() const { return m_rotationDirectionVector; }
    void SetRotationDirectionVector(DirectionVector direction) { m_rotationDirectionVector = direction; }
    bool Orientate() const { return m_orientateToSplineDirection; }
    void SetOrientate(bool orientate) { m_orientateToSplineDirection = orientate; }
    bool IsActive() const { return m_active; }
    float Timer() const { return m_timer; }
    bool InternalReversed() const { return m_internalReversed; }
    bool PingPong() const { return m_pingpong; }
    float TimeOffset() const { return m_timeOffset; }

    Engine::Vec3 GetStart() const { return m_initial; }
    Engine::Vec3 GetEnd() const { return m_end; }
    TYPE GetPatternType() const { return m_type; }
    // The spline operations need a spline: none throws Engine::NullReferenceError.
    Engine::Vec3 GetSplinePoint(float t) const;
    Engine::Vec3 GetSplineDirection(float t) const;
    int32_t GetSplineCount() const;
    Engine::Color GetSplineDirectionColour() const { return m_directionColour; }

    // A Pattern on the object takes over: it alone starts this movement, for one pass at a time.
    void Internal_PutUnderPattern();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Begin(Callback callback, float timeOffset, float speedMultiplier, bool reversed);
    void Apply(float ratio);
    const Spline& RequireSpline() const;

    TYPE m_type = TYPE::DELAY;                                                               // designer-set
    Engine::Vec3 m_initial{0.0f};                                                            // designer-set
    Engine::Vec3 m_end{1.0f, 1.0f, 1.0f};                                                    // designer-set
    bool m_pingpong = false;                                                                 // designer-set
    bool m_reversed = false;                                                                 // designer-set
    float m_duration = 1.0f;                                                                 // designer-set
    int32_t m_loops = 0;                                                                     // designer-set
    Engine::AnimationCurve m_curve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f); // designer-set
    float m_initialTime = 0.0f;                                                              // designer-set
    float m_timeOffset = 0.0f;                                                               // designer-set
    bool m_playAtStart = false;                                                              // designer-set
    Engine::Ref<Spline> m_spline;                                                            // designer-set
    DirectionVector m_rotationDirectionVector = DirectionVector::UP;                         // designer-set
    bool m_orientateToSplineDirection = false;                                               // designer-set
    Engine::Color m_directionColour{0.0f, 1.0f, 0.0f, 1.0f};                                 // designer-set
    float m_timer = 0.0f;
    bool m_active = false;
    bool m_internalReversed = false;
    int32_t m_currentLoops = 0;
    Callback m_callback;
    float m_speedMultiplier = 1.0f;
    Engine::Ref<Engine::Transform> m_MovementTransform; // designer-set
    ENGINE_FIELDS(m_type, m_initial, m_end, m_pingpong, m_reversed, m_duration, m_loops, m_curve,
                  m_initialTime, m_timeOffset, m_playAtStart, m_spline, m_rotationDirectionVector,
                  m_orientateToSplineDirection, m_directionColour, m_MovementTransform)
};
} // namespace PXGameplay

ENGINE_ENUM_NAMES(PXGameplay::PatternMovement::TYPE, "DELAY", "ROTATION", "SCALE", "POSITION", "SPLINE")
