/*
 * Builds simple solids and flat shapes, centred on the origin, with normals and texture
 * coordinates. Each shape makes a local Builder, adds vertices and faces to it directly or through
 * Wall, Disc and Annulus, and ends with Finish, which moves the arrays into a new Mesh. Parts
 * added to the same Builder share its arrays but not their vertices, so edges between them stay
 * sharp. Round shapes have one more column of vertices than segments, because the column at the
 * seam needs texture coordinates of its own.
 */
#include "engine/render/ProceduralMesh.h"

#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Engine
{
namespace
{
// Collects vertices and triangles; every triangle is turned to face the side it is meant to face, so
// the shapes below only say where a face points, not which way round its corners go.
struct Builder
{
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> triangles;

    // The three arrays grow together, so one index serves them all; it is returned for use in
    // Triangle and Quad.
    uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv)
    {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }

    // The cross product points out of the front of a, b, c; if that is against facing, swapping
    // two corners turns the triangle over. For (0,0,0), (1,0,0), (1,0,1) it is (0,-1,0), so with
    // facing up the order becomes a, c, b. Facing needs only the right side, not an exact
    // direction or length.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 facing)
    {
        const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (glm::dot(n, facing) < 0.0f)
            std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }

    // Corners in order around the quad.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 facing)
    {
        // Both halves share the diagonal from a to c, which is why the corners have to go around:
        // in a crossed order the halves would overlap.
        Triangle(a, b, c, facing);
        Triangle(a, c, d, facing);
    }

    // A flat quad with its own four vertices.
    void FlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal)
    {
        const uint32_t i = Vertex(a, normal, {0, 0});
        Vertex(b, normal, {1, 0});
        Vertex(c, normal, {1, 1});
        Vertex(d, normal, {0, 1});
        Quad(i, i + 1, i + 2, i + 3, normal);
    }

    // Vertices go in first, because SetTriangles checks the indices against them. The arrays are
    // moved out, so a Builder is good for one mesh.
    std::unique_ptr<Mesh> Finish(const char* name)
    {
        auto mesh = std::make_unique<Mesh>();
        mesh->SetName(name);
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUvs(std::move(uvs));
        mesh->SetTriangles(std::move(triangles));
        return mesh;
    }
};

// A point on a circle around the y axis: angle 0 lies on +x and a quarter turn on +z.
Vec3 Around(float radians, float radius, float y)
{
    return {std::cos(radians) * radius, y, std::sin(radians) * radius};
}

float Radians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// A flat annulus (or part of one) at height y facing up or down.
void Annulus(Builder& b, float inner, float outer, float y, float start, float end, int segments, Vec3 normal)
{
    // The Builder may already hold other parts, so indices count from here and not from 0.
    const uint32_t first = static_cast<uint32_t>(b.positions.size());
    for (int i = 0; i <= segments; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float a = start + (end - start) * t;
        b.Vertex(Around(a, inner, y), normal, {t, 0});
        b.Vertex(Around(a, outer, y), normal, {t, 1});
    }
    for (int i = 0; i < segments; ++i)
    {
        const uint32_t k = first + static_cast<uint32_t>(i) * 2;
        // Each column is an inner and an outer vertex, so k and k + 1 are this column and k + 2
        // and k + 3 the next. Going k, k + 1, k + 3, k + 2 walks around the quad: for the second
        // segment from first = 0 that is 2, 3, 5, 4.
        b.Quad(k, k + 1, k + 3, k + 2, normal);
    }
}

// A round wall at `radius`; outward true faces away from the axis.
void Wall(Builder& b, float radius, float h, float start, float end, int segments, bool outward)
{
    const uint32_t first = static_cast<uint32_t>(b.positions.size());
    const float sign = outward ? 1.0f : -1.0f;
    for (int i = 0; i <= segments; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float a = start + (end - start) * t;
        // The sign serves as the radius: 1 gives the unit vector away from the axis, -1 its
        // opposite, pointing at the axis.
        const Vec3 n = Around(a, sign, 0.0f);
        b.Vertex(Around(a, radius, -h * 0.5f), n, {t, 0});
        b.Vertex(Around(a, radius, h * 0.5f), n, {t, 1});
    }
    for (int i = 0; i < segments; ++i)
    {
        const uint32_t k = first + static_cast<uint32_t>(i) * 2;
        // The angle halfway along the segment, where the flat panel faces exactly: with 4 segments
        // in a full turn, the first spans 0 to 90 degrees and is tested against 45.
        const float mid =
            start + (end - start) * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        b.Quad(k, k + 1, k + 3, k + 2, Around(mid, sign, 0.0f));
    }
}

// A full disc at height y as a triangle fan.
void Disc(Builder& b, float radius, float y, int segments, Vec3 normal)
{
    // The rim follows right after the centre, with its first point repeated at the end. So the
    // last triangle needs no wrap: with 24 segments it uses centre + 24 and centre + 25.
    const uint32_t centre = b.Vertex({0, y, 0}, normal, {0.5f, 0.5f});
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    for (int i = 0; i <= segments; ++i)
    {
        const Vec3 p = Around(step * static_cast<float>(i), radius, y);
        // Maps -radius..radius to 0..1, so the rim point on +x gets (1, 0.5).
        b.Vertex(p, normal, {0.5f + p.x / (2 * radius), 0.5f + p.z / (2 * radius)});
    }
    for (int i = 0; i < segments; ++i)
        b.Triangle(centre, centre + 1 + static_cast<uint32_t>(i), centre + 2 + static_cast<uint32_t>(i),
                   normal);
}
} // namespace

// Every face has its own four vertices, 24 in all, so that each corner can carry three different
// normals.
std::unique_ptr<Mesh> ProceduralMesh::Box(Vec3 size)
{
    Builder b;
    const Vec3 h = size * 0.5f;
    // Each face: its normal and two axes across it.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces)
    {
        const Vec3 n = f[0], u = f[1], v = f[2];
        // Multiplied per component, this picks the half size along the normal. For size (2, 4, 6)
        // the top face has its centre at (0, 2, 0), du (1, 0, 0) and dv (0, 0, 3).
        const Vec3 c = n * h;
        const Vec3 du = u * h, dv = v * h;
        b.FlatQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
    }
    return b.Finish("Box");
}

// Lies in y = 0 and faces up, with width along x and depth along z.
std::unique_ptr<Mesh> ProceduralMesh::Plane(float width, float depth)
{
    Builder b;
    const float x = width * 0.5f, z = depth * 0.5f;
    b.FlatQuad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, 1, 0});
    return b.Finish("Plane");
}

// Stands upright in z = 0 and faces -z, so it is seen by a viewer looking along +z.
std::unique_ptr<Mesh> ProceduralMesh::Quad(float width, float height)
{
    Builder b;
    const float x = width * 0.5f, y = height * 0.5f;
    b.FlatQuad({-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}, {0, 0, -1});
    return b.Finish("Quad");
}

std::unique_ptr<Mesh> ProceduralMesh::Sphere(float radius, int segments, int rings)
{
    segments = std::max(segments, 3);
    // With a single ring both rows would sit on the poles, and the two tests below would skip
    // every triangle.
    rings = std::max(rings, 2);
    Builder b;
    const float pi = std::numbers::pi_v<float>;
    for (int r = 0; r <= rings; ++r)
    {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = pi * v; // 0 at the top
        for (int s = 0; s <= segments; ++s)
        {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = 2.0f * pi * u;
            const Vec3 n(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
            b.Vertex(n * radius, n, {u, 1.0f - v});
        }
    }
    // Vertices per row, the repeated seam column included; k + row is the vertex one ring below k.
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
        {
            const uint32_t k = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            // The sphere is centred on the origin, so the sum of two opposite corners points
            // outwards through the middle of the quad.
            const Vec3 out = glm::normalize(b.positions[k] + b.positions[k + row + 1]);
            // The quads at the poles collapse one edge to a point; keep only their real triangle.
            if (r != 0)
                b.Triangle(k, k + 1, k + row + 1, out);
            if (r != rings - 1)
                b.Triangle(k, k + row + 1, k + row, out);
        }
    return b.Finish("Sphere");
}

// Wall and discs each bring their own rim vertices, so the side is shaded round while the caps
// stay flat.
std::unique_ptr<Mesh> ProceduralMesh::Cylinder(float radius, float height, int segments)
{
    segments = std::max(segments, 3);
    Builder b;
    Wall(b, radius, height, 0.0f, 2.0f * std::numbers::pi_v<float>, segments, true);
    Disc(b, radius, height * 0.5f, segments, {0, 1, 0});
    Disc(b, radius, -height * 0.5f, segments, {0, -1, 0});
    return b.Finish("Cylinder");
}

std::unique_ptr<Mesh> ProceduralMesh::Cone(float radius, float height, int segments)
{
    segments = std::max(segments, 3);
    Builder b;
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    // With radius 0.5 and height 1 the normal rises 0.5 for each 1 it goes outwards, which is at
    // right angles to the side.
    const float slope = radius / height; // the side normal leans up by this much
    for (int i = 0; i < segments; ++i)
    {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        const float mid = (a0 + a1) * 0.5f;
        const auto normalAt = [&](float a) { return glm::normalize(Around(a, 1.0f, slope)); };
        // Each side triangle has its own tip vertex, as no single normal fits the tip from all
        // around; it takes the one from the middle of its segment.
        const uint32_t tip = b.Vertex({0, height * 0.5f, 0}, normalAt(mid), {0.5f, 1});
        const uint32_t p0 = b.Vertex(Around(a0, radius, -height * 0.5f), normalAt(a0), {0, 0});
        const uint32_t p1 = b.Vertex(Around(a1, radius, -height * 0.5f), normalAt(a1), {1, 0});
        b.Triangle(tip, p0, p1, normalAt(mid));
    }
    Disc(b, radius, -height * 0.5f, segments, {0, -1, 0});
    return b.Finish("Cone");
}

// Two walls joined by two annuli; the inner wall faces the axis, since that is the side seen
// through the hole.
std::unique_ptr<Mesh> ProceduralMesh::Ring(float innerRadius, float outerRadius, float height, int segments)
{
    segments = std::max(segments, 3);
    Builder b;
    const float full = 2.0f * std::numbers::pi_v<float>;
    Wall(b, outerRadius, height, 0.0f, full, segments, true);
    Wall(b, innerRadius, height, 0.0f, full, segments, false);
    Annulus(b, innerRadius, outerRadius, height * 0.5f, 0.0f, full, segments, {0, 1, 0});
    Annulus(b, innerRadius, outerRadius, -height * 0.5f, 0.0f, full, segments, {0, -1, 0});
    return b.Finish("Ring");
}

std::unique_ptr<Mesh> ProceduralMesh::RingSegment(float innerRadius, float outerRadius, float height,
                                                  float startAngle, float endAngle, int segments)
{
    // One segment is enough here, as the arc does not have to close.
    segments = std::max(segments, 1);
    Builder b;
    const float a0 = Radians(startAngle), a1 = Radians(endAngle);
    Wall(b, outerRadius, height, a0, a1, segments, true);
    // At radius 0 the inner wall would shrink to a line on the axis, so the wedge does without it.
    if (innerRadius > 0.0f)
        Wall(b, innerRadius, height, a0, a1, segments, false);
    Annulus(b, innerRadius, outerRadius, height * 0.5f, a0, a1, segments, {0, 1, 0});
    Annulus(b, innerRadius, outerRadius, -height * 0.5f, a0, a1, segments, {0, -1, 0});
    // End faces look away from the wedge: back along the sweep at the start, forward at the end.
    const float h = height * 0.5f;
    // The sweep may run either way. From 0 to 45 degrees the start face points to -90, which is
    // -z, and the end face to 135; from 45 to 0 the two directions trade places.
    const float dir = a1 >= a0 ? 1.0f : -1.0f;
    const Vec3 startNormal = Around(a0 - dir * std::numbers::pi_v<float> * 0.5f, 1.0f, 0.0f);
    const Vec3 endNormal = Around(a1 + dir * std::numbers::pi_v<float> * 0.5f, 1.0f, 0.0f);
    b.FlatQuad(Around(a0, innerRadius, -h), Around(a0, outerRadius, -h), Around(a0, outerRadius, h),
               Around(a0, innerRadius, h), startNormal);
    b.FlatQuad(Around(a1, innerRadius, -h), Around(a1, outerRadius, -h), Around(a1, outerRadius, h),
               Around(a1, innerRadius, h), endNormal);
    return b.Finish("RingSegment");
}
} // namespace Engine
