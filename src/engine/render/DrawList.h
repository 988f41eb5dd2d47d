#pragma once
#include "engine/math/Types.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Material;
class Mesh;

// One draw call: a mesh drawn with a material once per matrix in Matrices()[first, first + count).
struct DrawBatch
{
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    uint32_t firstMatrix = 0;
    uint32_t count = 0;
    bool doubleSided = false; // camera-facing geometry (particles, lines) is drawn without culling
};

// The CPU side of drawing one camera's view: renderers add what they draw (after a frustum test),
// then Finish() sorts it (opaque by queue, material and mesh so equal pairs meet, then near to far;
// transparent far to near) and merges runs of the same mesh and material into one batch. No GL here,
// so the frame's CPU cost is measured and tested without a GPU.
class DrawList
{
public:
    DrawList();
    ~DrawList();

    // Starts a new view; the frustum comes from viewProjection (GL clip space).
    void Begin(const Mat4& viewProjection, Vec3 cameraPosition, Vec3 cameraForward);
    // Whether a mesh with these local bounds, placed by `model`, can be seen.
    bool IsVisible(const Bounds& localBounds, const Mat4& model) const;
    // Material none: the default lit material. tieBreak keeps the order of equal items stable.
    void Add(const Mesh& mesh, const Material* material, const Mat4& model, int32_t tieBreak,
             bool doubleSided = false);
    void Finish();

    const std::vector<DrawBatch>& Batches() const { return m_batches; }
    const std::vector<Mat4>& Matrices() const { return m_sortedMatrices; }
    size_t ItemCount() const { return m_items.size(); }
    Vec3 CameraPosition() const { return m_cameraPosition; }

    static const Material& DefaultMaterial();

private:
    struct Item
    {
        const Mesh* mesh;
        const Material* material;
        uint32_t matrix;
        float depth;
        int32_t queue;
        int32_t tieBreak;
        bool doubleSided;
    };

    Vec4 m_planes[6];
    Vec3 m_cameraPosition{0.0f};
    Vec3 m_cameraForward{0.0f, 0.0f, 1.0f};
    std::vector<Item> m_items;
    std::vector<Mat4> m_matrices;
    std::vector<Mat4> m_sortedMatrices;
    std::vector<DrawBatch> m_batches;
};
} // namespace Engine
