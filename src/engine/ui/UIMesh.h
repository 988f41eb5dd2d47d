#pragma once
#include "engine/math/Types.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Texture2D;

// What the UI system hands the renderer for one canvas: triangles in screen pixels (origin
// bottom-left), already in draw order, grouped into batches that share a texture and a clip
// rectangle. The UI builds it without a GPU; the renderer only uploads and draws it. The meshes of
// all canvases, in the order to draw them, come from UISystem::CanvasMeshes().
//
// Texture pixels carry their colour in RGB and their coverage in A (font atlases are white with
// the glyph coverage in alpha); a vertex colour multiplies the texture. Vertex colours are not
// premultiplied: blend with source alpha, one minus source alpha.
struct UIVertex
{
    Vec2 position;
    Vec2 uv;
    Color color;
};

struct UIBatch
{
    const Texture2D* texture = nullptr; // none: plain white
    bool hasClip = false;
    Rect clip; // screen pixels
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UICanvasMesh
{
    int32_t sortingOrder = 0;
    uint32_t version = 0; // grows whenever the mesh is rebuilt, so an unchanged mesh need not be re-uploaded
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIBatch> batches;

    void Clear()
    {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};
} // namespace Engine
