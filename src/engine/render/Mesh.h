#pragma once
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace Engine
{
// Triangles in local space: positions, normals, texture coordinates and optional vertex colours, with
// clockwise front faces (seen from outside). CPU-side; the renderer uploads it on first draw and again
// whenever its version changes. Procedural shapes come from ProceduralMesh, files from *.mesh.json.
class Mesh : public Object
{
    ENGINE_TYPE(Engine::Mesh, Engine::Object)

public:
    Mesh();
    ~Mesh() override;

    const std::vector<Vec3>& Vertices() const { return m_vertices; }
    const std::vector<Vec3>& Normals() const { return m_normals; }
    const std::vector<Vec2>& Uvs() const { return m_uvs; }
    const std::vector<Color>& Colors() const { return m_colors; }
    const std::vector<uint32_t>& Triangles() const { return m_triangles; }

    // Setting vertices keeps the other streams only when their length still matches.
    void SetVertices(std::vector<Vec3> vertices);
    void SetNormals(std::vector<Vec3> normals);
    void SetUvs(std::vector<Vec2> uvs);
    void SetColors(std::vector<Color> colors);
    // Indices into the vertices, three per triangle; an index out of range throws std::out_of_range.
    void SetTriangles(std::vector<uint32_t> triangles);
    void Clear();
    // Geometry rebuilt every frame (particles, lines): trades the caller's buffers for the mesh's, so
    // neither side allocates once both have grown; normals are dropped (these are drawn unlit).
    void SwapStreams(std::vector<Vec3>& vertices, std::vector<Vec2>& uvs, std::vector<Color>& colors,
                     std::vector<uint32_t>& triangles);

    // Flat normals per face corner are the caller's business (split vertices); this averages.
    void RecalculateNormals();
    void RecalculateBounds();
    // Local-space box around the vertices.
    const Bounds& LocalBounds() const { return m_bounds; }

    int32_t VertexCount() const { return static_cast<int32_t>(m_vertices.size()); }
    uint32_t Version() const { return m_version; }

    // Adds the *.mesh.json loader to Resources (idempotent; RegisterEngineTypes calls it).
    static void RegisterLoader();

    // The renderer's handle of the uploaded copy (0: not uploaded) and the version it holds.
    uint32_t m_gpuHandle = 0;
    uint32_t m_gpuVersion = 0;

private:
    std::vector<Vec3> m_vertices;
    std::vector<Vec3> m_normals;
    std::vector<Vec2> m_uvs;
    std::vector<Color> m_colors;
    std::vector<uint32_t> m_triangles;
    Bounds m_bounds;
    uint32_t m_version = 1;
};
} // namespace Engine
