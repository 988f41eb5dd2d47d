/*
 * Holds a mesh's vertex streams, triangle indices and box on the CPU, and builds meshes from JSON
 * files. Each change to a stream bumps m_version, which starts at 1 while m_gpuVersion starts at
 * 0, so a copy on the GPU can be told from a stale one. Vertices have to be set before triangles,
 * because SetTriangles checks every index against the vertices already there. LoadMesh follows
 * that order: it either asks ProceduralMesh for a named shape or fills a new mesh stream by
 * stream, then names it after the file.
 */
#include "engine/render/Mesh.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/Resources.h"
#include "engine/render/GpuResources.h"
#include "engine/render/ProceduralMesh.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace Engine
{
Mesh::Mesh()
{
    SetName("Mesh");
}

// The GPU copy lives exactly as long as the mesh. A mesh that was never uploaded passes its handle
// as 0.
Mesh::~Mesh()
{
    Detail::ReleaseGpuMesh(m_gpuHandle);
}

void Mesh::SetVertices(std::vector<Vec3> vertices)
{
    m_vertices = std::move(vertices);
    // Read from the member, because the parameter has been moved from by now.
    const size_t n = m_vertices.size();
    // The test is on length alone: replacing 4 vertices with 4 others keeps the old normals, uvs
    // and colours, while going from 4 to 5 drops them.
    if (m_normals.size() != n)
        m_normals.clear();
    if (m_uvs.size() != n)
        m_uvs.clear();
    if (m_colors.size() != n)
        m_colors.clear();
    // Triangles that point past the new vertices would draw garbage.
    if (std::any_of(m_triangles.begin(), m_triangles.end(), [n](uint32_t i) { return i >= n; }))
        m_triangles.clear();
    RecalculateBounds();
    ++m_version;
}

void Mesh::SetNormals(std::vector<Vec3> normals)
{
    m_normals = std::move(normals);
    ++m_version;
}

void Mesh::SetUvs(std::vector<Vec2> uvs)
{
    m_uvs = std::move(uvs);
    ++m_version;
}

void Mesh::SetColors(std::vector<Color> colors)
{
    m_colors = std::move(colors);
    ++m_version;
}

// Everything is checked before the move, so a throw leaves the old triangles and version as they
// were. With 3 vertices the highest index accepted is 2; an empty list passes and leaves nothing
// to draw.
void Mesh::SetTriangles(std::vector<uint32_t> triangles)
{
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument("Mesh::SetTriangles: the index count " +
                                    std::to_string(triangles.size()) + " is not a multiple of 3");
    for (uint32_t i : triangles)
        if (i >= m_vertices.size())
            throw std::out_of_range("Mesh::SetTriangles: index " + std::to_string(i) + " with " +
                                    std::to_string(m_vertices.size()) + " vertices");
    m_triangles = std::move(triangles);
    ++m_version;
}

// The streams keep their capacity, and the GPU handle is untouched; only the new version tells
// that the uploaded copy is out of date.
void Mesh::Clear()
{
    m_vertices.clear();
    m_normals.clear();
    m_uvs.clear();
    m_colors.clear();
    m_triangles.clear();
    m_bounds = {};
    ++m_version;
}

// On return the caller's vectors hold the mesh's previous streams, so they have to be cleared
// before they are filled again. Indices are not checked here as SetTriangles does, so the caller
// must pass ones that fit the vertices.
void Mesh::SwapStreams(std::vector<Vec3>& vertices, std::vector<Vec2>& uvs, std::vector<Color>& colors,
                       std::vector<uint32_t>& triangles)
{
    m_vertices.swap(vertices);
    m_uvs.swap(uvs);
    m_colors.swap(colors);
    m_triangles.swap(triangles);
    // The old normals belong to the vertices that were just traded away.
    m_normals.clear();
    RecalculateBounds();
    ++m_version;
}

// Adds up the face normals around each vertex, then scales the sums to length 1. The cross
// products are left unnormalised on purpose of weight: their length is twice the triangle's area,
// so large faces pull the average harder than small ones.
void Mesh::RecalculateNormals()
{
    std::vector<Vec3> normals(m_vertices.size(), Vec3(0.0f));
    // Written as t + 2 < size because size - 2 would wrap around for an empty list; it also skips
    // an incomplete last triple.
    for (size_t t = 0; t + 2 < m_triangles.size(); t += 3)
    {
        const uint32_t a = m_triangles[t], b = m_triangles[t + 1], c = m_triangles[t + 2];
        // Clockwise front faces in a left-handed frame: this cross product points out of the front.
        const Vec3 n = glm::cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals)
    {
        const float len = glm::length(n);
        // A vertex that no triangle uses, or whose faces cancel out, has a sum of zero. It gets
        // straight up, since dividing by its length would give NaN.
        n = len > 0.0f ? n / len : Vec3(0.0f, 1.0f, 0.0f);
    }
    SetNormals(std::move(normals));
}

void Mesh::RecalculateBounds()
{
    if (m_vertices.empty())
    {
        m_bounds = {};
        return;
    }
    // Starts inside out so that the first vertex replaces both corners. It has to be lowest() and
    // not min(), which is the smallest positive float: with x values -3 and -1, hi.x must end at
    // -1.
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec3& v : m_vertices)
    {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    m_bounds = {lo, hi};
}

namespace
{
// A missing key is fine and gives the fallback; a key with a value of the wrong type is an error.
float Number(const nlohmann::json& values, const char* key, float fallback, const AssetRequest& request)
{
    auto it = values.find(key);
    if (it == values.end())
        return fallback;
    if (!it->is_number())
        throw AssetError(request.label + ": \"" + key + "\" is not a number");
    return it->get<float>();
}

template <class V, int N>
std::vector<V> Vectors(const nlohmann::json& list, const AssetRequest& request, const char* key)
{
    std::vector<V> out;
    if (!list.is_array())
        throw AssetError(request.label + ": \"" + key + "\" is not a list");
    out.reserve(list.size());
    for (const auto& item : list)
    {
        if (!item.is_array() || item.size() != N)
            throw AssetError(request.label + ": \"" + key + "\" wants lists of " + std::to_string(N) +
                             " numbers");
        V v;
        for (int i = 0; i < N; ++i)
            v[i] = item[static_cast<size_t>(i)].get<float>();
        out.push_back(v);
    }
    return out;
}

// {"primitive": "box" | "plane" | "quad" | "sphere" | "cylinder" | "cone" | "ring" | "ringSegment",
//  its sizes ("size", "width", "depth", "radius", "height", "innerRadius", "outerRadius", "startAngle",
//  "endAngle", "segments", "rings")} or the streams {"vertices", "normals", "uvs", "triangles"}.
std::unique_ptr<Object> LoadMesh(const AssetRequest& request)
{
    const nlohmann::json values = ObjectFile::ParseFile(request.file, request.label);
    if (!values.is_object())
        throw AssetError(request.label + ": a mesh file holds one JSON object");
    std::unique_ptr<Mesh> mesh;
    const auto n = [&](const char* key, float fallback) { return Number(values, key, fallback, request); };
    // Fractions are cut off and the result is at least 3, the fewest sides that enclose an area:
    // 8.9 becomes 8 and 1 becomes 3.
    const auto count = [&](const char* key, int fallback)
    { return std::max(3, static_cast<int>(n(key, static_cast<float>(fallback)))); };
    if (auto it = values.find("primitive"); it != values.end())
    {
        const std::string kind = it->is_string() ? it->get<std::string>() : "";
        if (kind == "box")
        {
            Vec3 size(1.0f);
            // Wrapped in a list of one so that Vectors can check it like any stream: [1, 2, 3] is
            // read as [[1, 2, 3]]. Element 0 is there whenever Vectors returns.
            if (auto s = values.find("size"); s != values.end())
                size = Vectors<Vec3, 3>(nlohmann::json::array({*s}), request, "size")[0];
            mesh = ProceduralMesh::Box(size);
        }
        else if (kind == "plane")
            mesh = ProceduralMesh::Plane(n("width", 10.0f), n("depth", 10.0f));
        else if (kind == "quad")
            mesh = ProceduralMesh::Quad(n("width", 1.0f), n("height", 1.0f));
        else if (kind == "sphere")
            mesh = ProceduralMesh::Sphere(n("radius", 0.5f), count("segments", 24), count("rings", 16));
        else if (kind == "cylinder")
            mesh = ProceduralMesh::Cylinder(n("radius", 0.5f), n("height", 2.0f), count("segments", 24));
        else if (kind == "cone")
            mesh = ProceduralMesh::Cone(n("radius", 0.5f), n("height", 1.0f), count("segments", 24));
        else if (kind == "ring")
            mesh = ProceduralMesh::Ring(n("innerRadius", 0.5f), n("outerRadius", 1.0f), n("height", 0.2f),
                                        count("segments", 32));
        else if (kind == "ringSegment")
            mesh = ProceduralMesh::RingSegment(n("innerRadius", 0.5f), n("outerRadius", 1.0f),
                                               n("height", 0.2f), n("startAngle", 0.0f), n("endAngle", 45.0f),
                                               count("segments", 8));
        else
            throw AssetError(request.label + ": unknown primitive " + it->dump());
    }
    else
    {
        mesh = std::make_unique<Mesh>();
        auto v = values.find("vertices");
        auto t = values.find("triangles");
        if (v == values.end() || t == values.end())
            throw AssetError(request.label +
                             ": a mesh file needs \"primitive\" or \"vertices\" and \"triangles\"");
        mesh->SetVertices(Vectors<Vec3, 3>(*v, request, "vertices"));
        if (!t->is_array())
            throw AssetError(request.label + ": \"triangles\" is not a list");
        // Catches both a failed JSON conversion and the exceptions of SetTriangles, so that the
        // error names the asset.
        try
        {
            mesh->SetTriangles(t->get<std::vector<uint32_t>>());
        }
        catch (const std::exception& e)
        {
            throw AssetError(request.label + ": " + e.what());
        }
        if (auto uv = values.find("uvs"); uv != values.end())
            mesh->SetUvs(Vectors<Vec2, 2>(*uv, request, "uvs"));
        // Computed normals need the vertices and triangles, so this comes after both.
        if (auto nm = values.find("normals"); nm != values.end())
            mesh->SetNormals(Vectors<Vec3, 3>(*nm, request, "normals"));
        else
            mesh->RecalculateNormals();
    }
    // Replaces the name a primitive got from its builder: "props/crate.mesh.json" gives
    // "crate.mesh.json".
    const size_t slash = request.path.rfind('/');
    mesh->SetName(slash == std::string::npos ? request.path : request.path.substr(slash + 1));
    return mesh;
}
} // namespace

void Mesh::RegisterLoader()
{
    // Shared by all calls, so that the loader is handed to Resources once however often this runs.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Resources::RegisterLoader("mesh.json", Mesh::StaticType(), LoadMesh);
}
} // namespace Engine
