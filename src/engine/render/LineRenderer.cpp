/*
 * Turns a list of points into a strip of quads facing the camera, rebuilt on the CPU each time the
 * line is collected. Internal_Collect has BuildMesh fill the scratch arrays and pass them to the
 * mesh, then tests the mesh's bounds and adds it to the draw list. The vertices are already in
 * world space, so the draw uses an identity matrix.
 */
#include "engine/render/LineRenderer.h"

#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

#include <stdexcept>
#include <string>

namespace Engine
{
namespace
{
const Material& DefaultLineMaterial()
{
    static Material material("Unlit");
    return material;
}
} // namespace

LineRenderer::LineRenderer() : m_mesh(std::make_unique<Mesh>())
{
    SetName("LineRenderer");
}
LineRenderer::~LineRenderer() = default;

void LineRenderer::SetPositionCount(int32_t count)
{
    // A negative count empties the line, the same as 0.
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    const Vec3 fill = m_positions.empty() ? Vec3(0.0f) : m_positions.back();
    m_positions.resize(n, fill);
}

Vec3 LineRenderer::GetPosition(int32_t index) const
{
    if (index < 0 || index >= PositionCount())
        throw std::out_of_range("LineRenderer::GetPosition: index " + std::to_string(index) + " of " +
                                std::to_string(PositionCount()));
    return m_positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int32_t index, Vec3 position)
{
    if (index < 0 || index >= PositionCount())
        throw std::out_of_range("LineRenderer::SetPosition: index " + std::to_string(index) + " of " +
                                std::to_string(PositionCount()));
    m_positions[static_cast<size_t>(index)] = position;
}

float LineRenderer::WidthAt(float t) const
{
    // The multiplier applies with or without a curve: widths 0.1 and 0.3 with multiplier 2 give
    // 0.4 at t = 0.5.
    if (m_widthCurve.Length() > 0)
        return m_widthMultiplier * m_widthCurve.Evaluate(t);
    return m_widthMultiplier * Math::LerpUnclamped(m_startWidth, m_endWidth, t);
}

void LineRenderer::BuildMesh(const Camera& camera)
{
    m_scratchVertices.clear();
    m_scratchUvs.clear();
    m_scratchColors.clear();
    m_scratchTriangles.clear();
    std::vector<Vec3> points = m_positions;
    if (!m_useWorldSpace)
        for (Vec3& p : points)
            p = Transform().TransformPoint(p);
    // Closing the loop repeats the first point, so 4 points become 5 samples and 4 segments. Two
    // points would only fold back over themselves.
    if (m_loop && points.size() > 2)
        points.push_back(points.front());
    const size_t n = points.size();
    const Vec3 eye = camera.Transform().Position();
    for (size_t i = 0; i < n; ++i)
    {
        // Progress counts points, not distance: the third of 5 points gets 2/4 = 0.5 however
        // unevenly they are spaced.
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        // An end point stands in for its missing neighbour, so its direction comes from its single
        // segment; inner points use the chord between both neighbours.
        const Vec3 prev = points[i > 0 ? i - 1 : i], next = points[i + 1 < n ? i + 1 : i];
        Vec3 along = next - prev;
        // Coinciding neighbours give no direction, so any fixed axis will do.
        if (glm::dot(along, along) < 1e-12f)
            along = Vec3(1, 0, 0);
        // Perpendicular to both the line and the ray to the eye, which turns the ribbon's flat
        // side to the camera. It shrinks to zero where the line points straight at the eye, hence
        // the fallback below instead of a division by zero.
        Vec3 side = glm::cross(along, eye - points[i]);
        const float len = glm::length(side);
        side = len > 1e-9f ? side / len : Vec3(0, 1, 0);
        const Vec3 half = side * (WidthAt(t) * 0.5f);
        const Color c = Color::LerpUnclamped(m_startColor, m_endColor, t);
        m_scratchVertices.insert(m_scratchVertices.end(), {points[i] - half, points[i] + half});
        m_scratchUvs.insert(m_scratchUvs.end(), {{t, 0.0f}, {t, 1.0f}});
        m_scratchColors.insert(m_scratchColors.end(), {c, c});
        if (i + 1 < n)
        {
            // Point i owns vertices 2i and 2i + 1. For i = 1, k is 2 and the quad to the next
            // point is 2, 3, 5 and 2, 5, 4.
            const uint32_t k = static_cast<uint32_t>(i * 2);
            m_scratchTriangles.insert(m_scratchTriangles.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
        }
    }
    m_mesh->SwapStreams(m_scratchVertices, m_scratchUvs, m_scratchColors, m_scratchTriangles);
}

void LineRenderer::Internal_Collect(DrawList& list, const Camera& camera)
{
    if (m_positions.size() < 2)
        return;
    BuildMesh(camera);
    const Mat4 identity(1.0f);
    if (!list.IsVisible(m_mesh->LocalBounds(), identity))
        return;
    const Material* material = DrawMaterial();
    list.Add(*m_mesh, material ? material : &DefaultLineMaterial(), identity, GetInstanceID(), true);
}
} // namespace Engine
