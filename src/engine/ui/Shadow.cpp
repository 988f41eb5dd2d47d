#include "engine/ui/Shadow.h"

#include "engine/ui/Outline.h"
#include "engine/ui/VertexHelper.h"

#include <algorithm>

namespace Engine
{
void Shadow::SetEffectColor(const Engine::Color& color)
{
    m_effectColor = color;
    GraphicChanged();
}

void Shadow::SetEffectDistance(Vec2 distance)
{
    m_effectDistance = distance;
    GraphicChanged();
}

void Shadow::SetUseGraphicAlpha(bool use)
{
    m_useGraphicAlpha = use;
    GraphicChanged();
}

void Shadow::ApplyShadow(VertexHelper& vh, Vec2 offset) const
{
    // The copies go first so the original draws over them: copy the original vertices and
    // triangles out, and write shadow + original back.
    std::vector<UIVertex>& vertices = vh.Vertices();
    std::vector<uint32_t>& indices = vh.Indices();
    const size_t vertexCount = vertices.size();
    const size_t indexCount = indices.size();
    vertices.resize(vertexCount * 2);
    indices.resize(indexCount * 2);
    // Move the original up by one block.
    std::copy_backward(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(vertexCount),
                       vertices.end());
    std::copy_backward(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(indexCount),
                       indices.end());
    const auto shift = static_cast<uint32_t>(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i)
    {
        UIVertex& shadow = vertices[i];
        shadow = vertices[i + vertexCount];
        shadow.position += offset;
        const float alpha = m_useGraphicAlpha ? m_effectColor.a * shadow.color.a : m_effectColor.a;
        shadow.color = Engine::Color(m_effectColor.r, m_effectColor.g, m_effectColor.b, alpha);
    }
    for (size_t i = 0; i < indexCount; ++i)
        indices[i + indexCount] += shift;
}

void Shadow::ModifyMesh(VertexHelper& vh)
{
    if (vh.VertexCount() == 0)
        return;
    ApplyShadow(vh, m_effectDistance);
}

void Outline::ModifyMesh(VertexHelper& vh)
{
    if (vh.VertexCount() == 0)
        return;
    // Four copies in one pass: each ApplyShadow copies everything before it, so take the original
    // out first and put four shadows and the original back in order.
    m_original.assign(vh.Vertices().begin(), vh.Vertices().end());
    m_originalIndices.assign(vh.Indices().begin(), vh.Indices().end());
    const std::vector<UIVertex>& original = m_original;
    const std::vector<uint32_t>& originalIndices = m_originalIndices;
    const Vec2 d = EffectDistance();
    const Vec2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    const Engine::Color c = EffectColor();
    vh.Clear();
    for (int copy = 0; copy < 5; ++copy)
    {
        const auto base = static_cast<uint32_t>(vh.VertexCount());
        for (const UIVertex& v : original)
        {
            UIVertex out = v;
            if (copy < 4)
            {
                out.position += offsets[copy];
                out.color = Engine::Color(c.r, c.g, c.b, UseGraphicAlpha() ? c.a * v.color.a : c.a);
            }
            vh.Vertices().push_back(out);
        }
        for (uint32_t index : originalIndices)
            vh.Indices().push_back(base + index);
    }
}
} // namespace Engine
