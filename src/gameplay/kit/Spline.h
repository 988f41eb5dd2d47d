#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <vector>

namespace PXGameplay
{
// How the two handles around a knot are held to each other.
enum class BezierControlPointMode : int32_t
{
    Free = 0,
    Aligned = 1,
    Mirrored = 2,
};

// A piecewise cubic Bezier spline on its object, edited through control points: knots at 0, 3, 6, …
// with the two handles of each curve between them. Evaluated by one parameter t in [0, 1] over the
// whole spline, optionally re-mapped so that equal steps of t cover about equal distances.
class Spline : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::Spline, Engine::Behaviour)

public:
    int32_t ControlPointCount() const { return static_cast<int32_t>(m_points.size()); }
    int32_t CurveCount() const { return (ControlPointCount() - 1) / 3; }
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop);
    const std::vector<Engine::Vec3>& Points() const { return m_points; }
    void SetPoints(std::vector<Engine::Vec3> points) { m_points = std::move(points); }
    void SetModes(std::vector<BezierControlPointMode> modes) { m_modes = std::move(modes); }
    bool DistributedEvaluation() const { return m_distributedEvaluation; }
    void SetDistributedEvaluation(bool distributed) { m_distributedEvaluation = distributed; }
    void SetIsInWorldSpace(bool world) { m_isInWorldSpace = world; }
    const std::vector<float>& SegmentDistribution() const { return m_segmentDistribution; }

    // Indices outside the point list throw std::out_of_range naming the index.
    Engine::Vec3 GetControlPoint(int32_t index) const;
    void SetControlPoint(int32_t index, Engine::Vec3 point);
    BezierControlPointMode GetControlPointMode(int32_t index) const;
    void SetControlPointMode(int32_t index, BezierControlPointMode mode);
    void EnforceMode(int32_t index);

    // A spline without a whole curve throws Engine::InvalidOperationError, and so does distributed
    // evaluation with a distribution made for another number of curves.
    Engine::Vec3 GetPoint(float t) const;
    Engine::Vec3 GetPointInternal(float t, bool distributedEvaluation) const;
    // The curve's first derivative at t, in the spline's local space (never distributed).
    Engine::Vec3 GetVelocity(float t) const;

    static Engine::Vec3 GetPoint(Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2, float t);
    static Engine::Vec3 GetFirstDerivative(Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2, float t);
    static Engine::Vec3 GetPoint(Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2, Engine::Vec3 p3, float t);
    static Engine::Vec3 GetFirstDerivative(Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2, Engine::Vec3 p3,
                                           float t);

    // Local-space length between two values of t (in either order), sampled by the accuracy's step.
    float GetLengthApproximately(float startNormalizedT, float endNormalizedT, float accuracy) const;
    // The sampled point (as GetPoint gives it) nearest to worldPos, and its t; t = 1 is never sampled.
    Engine::Vec3 FindClosestPoint(Engine::Vec3 worldPos, float& normalizedT, float accuracy) const;
    static float AccuracyToStepSize(float accuracy);
    void CalculateDistribution();
    // Inserts a knot halfway along curve `point` - 1 (knot numbers 1 … CurveCount; others do nothing).
    void AddPointAtIndex(int32_t point);
    void InitSpline();
    void Reset();

    bool IsInWorldSpace() const { return m_isInWorldSpace; }
    bool ShowDirection() const { return m_showDirection; }
    bool RenderWhenNotSelected() const { return m_renderWhenNotSelected; }
    Engine::Color GetDirectionColour() const { return m_directionColour; }
    float GetDirectionScale() const { return m_directionScale; }
    int32_t GetDirectionStepSize() const { return m_stepsPerCurve; }

protected:
    void Awake() override;

private:
    void SetControlPointLocal(int32_t index, Engine::Vec3 point);
    void CheckPointIndex(int32_t index, const char* operation) const;
    int32_t CheckedModeIndex(int32_t index, const char* operation) const;
    // The first point of the curve holding t and the curve's own parameter there.
    void LocateCurve(float t, bool distributedEvaluation, int32_t& first, float& u) const;

    std::vector<Engine::Vec3> m_points;                      // designer-set
    std::vector<BezierControlPointMode> m_modes;             // designer-set
    bool m_loop = false;                                     // designer-set
    bool m_distributedEvaluation = false;                    // designer-set
    bool m_isInWorldSpace = false;                           // designer-set
    bool m_showDirection = false;                            // designer-set
    Engine::Color m_directionColour{0.0f, 1.0f, 0.0f, 1.0f}; // designer-set
    int32_t m_stepsPerCurve = 10;                            // designer-set
    float m_directionScale = 0.5f;                           // designer-set
    bool m_renderWhenNotSelected = false;                    // designer-set
    std::vector<float> m_segmentDistribution;
    ENGINE_FIELDS(m_points, m_modes, m_loop, m_distributedEvaluation, m_isInWorldSpace, m_showDirection,
                  m_directionColour, m_stepsPerCurve, m_directionScale, m_renderWhenNotSelected)
};
} // namespace PXGameplay

ENGINE_ENUM_NAMES(PXGameplay::BezierControlPointMode, "Free", "Aligned", "Mirrored")
