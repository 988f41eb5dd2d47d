#pragma once
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/ui/UIMesh.h"

#include <cstdint>
#include <vector>

namespace Engine
{
// The triangles of one graphic in its rectangle's local space (relative to the pivot). Graphics fill
// it, mesh effects rewrite it, and the canvas transforms it into screen pixels.
class VertexHelper
{
public:
    void Clear()
    {
        m_vertices.clear();
        m_indices.clear();
    }
    int32_t VertexCount() const { return static_cast<int32_t>(m_vertices.size()); }
    int32_t IndexCount() const { return static_cast<int32_t>(m_indices.size()); }

    void AddVert(Vec2 position, const Color& color, Vec2 uv) { m_vertices.push_back({position, uv, color}); }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c)
    {
        m_indices.push_back(a);
        m_indices.push_back(b);
        m_indices.push_back(c);
    }
    // Corners lower-left, upper-left, upper-right, lower-right.
    void AddQuad(const Vec2 (&corners)[4], const Color& color, const Vec2 (&uvs)[4])
    {
        const auto start = static_cast<uint32_t>(m_vertices.size());
        for (int i = 0; i < 4; ++i)
            AddVert(corners[i], color, uvs[i]);
        AddTriangle(start, start + 1, start + 2);
        AddTriangle(start + 2, start + 3, start);
    }
    // An axis-aligned quad from min to max with uvs from uvMin to uvMax.
    void AddRect(Vec2 min, Vec2 max, const Color& color, Vec2 uvMin, Vec2 uvMax)
    {
        const Vec2 corners[4] = {min, {min.x, max.y}, max, {max.x, min.y}};
        const Vec2 uvs[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
        AddQuad(corners, color, uvs);
    }

    std::vector<UIVertex>& Vertices() { return m_vertices; }
    const std::vector<UIVertex>& Vertices() const { return m_vertices; }
    std::vector<uint32_t>& Indices() { return m_indices; }
    const std::vector<uint32_t>& Indices() const { return m_indices; }

private:
    std::vector<UIVertex> m_vertices;
    std::vector<uint32_t> m_indices;
};
} // namespace Engine
