#pragma once
#include "engine/animation/AnimationCurve.h"
#include "engine/math/Types.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
class Mesh;

// A ribbon through a list of points, turned to face the camera, with a width that follows a curve over
// its length (0 at the first point, 1 at the last) and a colour blended from start to end.
class LineRenderer : public Renderer
{
    ENGINE_TYPE(Engine::LineRenderer, Engine::Renderer)

public:
    LineRenderer();
    ~LineRenderer() override;

    int32_t PositionCount() const { return static_cast<int32_t>(m_positions.size()); }
    // Grows with copies of the last point (or the origin), or drops points from the end.
    void SetPositionCount(int32_t count);
    // An index outside 0..PositionCount()-1 throws std::out_of_range.
    Vec3 GetPosition(int32_t index) const;
    void SetPosition(int32_t index, Vec3 position);
    const std::vector<Vec3>& Positions() const { return m_positions; }
    void SetPositions(std::vector<Vec3> positions) { m_positions = std::move(positions); }

    // Points in world space (true) or in the object's space (false).
    bool UseWorldSpace() const { return m_useWorldSpace; }
    void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }

    // Without a width curve (no keys) the width goes linearly from the start width to the end width;
    // with one it is WidthMultiplier() times the curve's value.
    float StartWidth() const { return m_startWidth; }
    float EndWidth() const { return m_endWidth; }
    void SetWidth(float start, float end) { m_startWidth = start, m_endWidth = end, m_widthCurve = {}; }
    float WidthMultiplier() const { return m_widthMultiplier; }
    void SetWidthMultiplier(float multiplier) { m_widthMultiplier = multiplier; }
    const AnimationCurve& WidthCurve() const { return m_widthCurve; }
    void SetWidthCurve(AnimationCurve curve) { m_widthCurve = std::move(curve); }
    // The width at a point of the line, 0..1 along it.
    float WidthAt(float t) const;

    Color StartColor() const { return m_startColor; }
    Color EndColor() const { return m_endColor; }
    void SetColors(Color start, Color end) { m_startColor = start, m_endColor = end; }

    void Internal_Collect(DrawList& list, const Camera& camera) override;

private:
    void BuildMesh(const Camera& camera);

    std::vector<Vec3> m_positions;  // designer-set
    bool m_useWorldSpace = true;    // designer-set
    bool m_loop = false;            // designer-set
    float m_startWidth = 0.1f;      // designer-set
    float m_endWidth = 0.1f;        // designer-set
    float m_widthMultiplier = 1.0f; // designer-set
    AnimationCurve m_widthCurve;    // designer-set
    Color m_startColor{1, 1, 1, 1}; // designer-set
    Color m_endColor{1, 1, 1, 1};   // designer-set
    std::unique_ptr<Mesh> m_mesh;
    std::vector<Vec3> m_scratchVertices;
    std::vector<Vec2> m_scratchUvs;
    std::vector<Color> m_scratchColors;
    std::vector<uint32_t> m_scratchTriangles;
    ENGINE_FIELDS(m_positions, m_useWorldSpace, m_loop, m_startWidth, m_endWidth, m_widthMultiplier,
                  m_widthCurve, m_startColor, m_endColor)
};
} // namespace Engine
