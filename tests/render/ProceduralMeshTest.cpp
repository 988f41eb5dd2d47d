#include "engine/render/ProceduralMesh.h"
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace
{
using namespace Engine;

struct Shape
{
    const char* name;
    std::function<std::unique_ptr<Mesh>()> make;
    Vec3 min, max;
    // Where "outside" is for a face near p: away from this point (for shapes around an axis, from the
    // axis at p's height, or for the ring's inner wall, towards it).
    std::function<Vec3(Vec3 centroid, Vec3 normal)> outward;
};

Vec3 FromCentre(Vec3 c, Vec3)
{
    return c;
}

TEST(ProceduralMesh, ShapesHaveTheirSizeAndEveryFaceLooksOutward)
{
    const float h = 0.5f;
    const Shape shapes[] = {
        {"box",
         [] {
             return ProceduralMesh::Box({2, 1, 4});
         },
         {-1, -0.5f, -2},
         {1, 0.5f, 2},
         FromCentre},
        {"sphere",
         [] { return ProceduralMesh::Sphere(0.5f, 16, 12); },
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         FromCentre},
        {"cylinder",
         [] { return ProceduralMesh::Cylinder(1.0f, 2.0f, 20); },
         {-1, -1, -1},
         {1, 1, 1},
         FromCentre},
        {"cone",
         [] { return ProceduralMesh::Cone(0.5f, 1.0f, 20); },
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         [](Vec3 c, Vec3) { return c - Vec3(0, -0.2f, 0); }},
        {"plane",
         [] { return ProceduralMesh::Plane(4, 2); },
         {-2, 0, -1},
         {2, 0, 1},
         [](Vec3, Vec3) { return Vec3(0, 1, 0); }},
        {"quad",
         [] { return ProceduralMesh::Quad(2, 1); },
         {-1, -0.5f, 0},
         {1, 0.5f, 0},
         [](Vec3, Vec3) { return Vec3(0, 0, -1); }},
        // Walls, top and bottom: the inner wall faces the axis, the others face away from the tube's middle.
        {"ring",
         [] { return ProceduralMesh::Ring(0.5f, 1.0f, 1.0f, 24); },
         {-1, -h, -1},
         {1, h, 1},
         [](Vec3 c, Vec3 n)
         {
             const float r = glm::length(Vec3(c.x, 0, c.z));
             if (std::abs(n.y) > 0.5f)
                 return Vec3(0, c.y, 0);
             return r < 0.75f ? -Vec3(c.x, 0, c.z) : Vec3(c.x, 0, c.z);
         }},
    };
    for (const Shape& s : shapes)
    {
        const auto mesh = s.make();
        const Bounds& b = mesh->LocalBounds();
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(b.min[i], s.min[i], 1e-4f) << s.name << " min " << i;
            EXPECT_NEAR(b.max[i], s.max[i], 1e-4f) << s.name << " max " << i;
        }
        ASSERT_EQ(mesh->Normals().size(), mesh->Vertices().size()) << s.name;
        const auto& v = mesh->Vertices();
        const auto& t = mesh->Triangles();
        ASSERT_FALSE(t.empty()) << s.name;
        int wrong = 0;
        for (size_t i = 0; i < t.size(); i += 3)
        {
            const Vec3 a = v[t[i]], bb = v[t[i + 1]], c = v[t[i + 2]];
            // Clockwise seen from the front in a left-handed frame: this cross points out of the front.
            const Vec3 n = glm::cross(bb - a, c - a);
            if (glm::length(n) < 1e-9f)
                continue;
            const Vec3 centroid = (a + bb + c) / 3.0f;
            if (glm::dot(n, s.outward(centroid, glm::normalize(n))) <= 0.0f)
                ++wrong;
            // Vertex normals agree with the face they belong to.
            if (glm::dot(mesh->Normals()[t[i]], n) <= 0.0f)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0) << s.name;
    }
}

TEST(ProceduralMesh, RingSegmentSpansItsAnglesAndIsClosed)
{
    // 0 to 90 degrees: from +x round to +z.
    const auto wedge = ProceduralMesh::RingSegment(1.0f, 2.0f, 0.5f, 0.0f, 90.0f, 6);
    const Bounds& b = wedge->LocalBounds();
    EXPECT_NEAR(b.min.x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.min.z, 0.0f, 1e-4f);
    EXPECT_NEAR(b.max.x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.max.z, 2.0f, 1e-4f);
    // A closed surface: the signed volume of its triangles is the wedge's volume, pi/4 * (4 - 1) * 0.5.
    double volume = 0.0;
    const auto& v = wedge->Vertices();
    const auto& t = wedge->Triangles();
    for (size_t i = 0; i < t.size(); i += 3)
        volume += glm::dot(v[t[i]], glm::cross(v[t[i + 1]], v[t[i + 2]])) / 6.0;
    const double flat = 3.14159265 / 4.0 * 3.0 * 0.5; // exact for a round wedge; six steps cut corners
    EXPECT_NEAR(std::abs(volume), flat, flat * 0.03);
}

TEST(Mesh, TrianglesMustPointAtVertices)
{
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_THROW(mesh.SetTriangles({0, 1, 3}), std::out_of_range);
    EXPECT_THROW(mesh.SetTriangles({0, 1}), std::invalid_argument);
    mesh.SetTriangles({0, 1, 2});
    mesh.RecalculateNormals();
    EXPECT_NEAR(mesh.Normals()[0].z, 1.0f, 1e-5f); // clockwise seen from +z, so it faces +z
    // Fewer vertices drop triangles that would point past them.
    mesh.SetVertices({{0, 0, 0}});
    EXPECT_TRUE(mesh.Triangles().empty());
}
} // namespace
