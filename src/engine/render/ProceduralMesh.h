#pragma once
#include "engine/math/Types.h"

#include <memory>

namespace Engine
{
class Mesh;

// Shapes built in code, centred on the origin with Y up and clockwise front faces seen from outside.
// Round shapes go round Y: angle 0 is +X and angles grow towards +Z. Sharp edges split their vertices
// so faces stay flat-shaded; round sides share them so they shade smoothly.
class ProceduralMesh
{
public:
    static std::unique_ptr<Mesh> Box(Vec3 size = Vec3(1.0f));
    // Flat in XZ, facing +Y.
    static std::unique_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f);
    // Flat in XY, facing -Z (towards a camera that looks along +Z).
    static std::unique_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    static std::unique_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // From y = -height/2 to +height/2, with caps.
    static std::unique_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // Base at y = -height/2, tip at +height/2.
    static std::unique_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // A thick washer: outer and inner walls, top and bottom faces; from y = -height/2 to +height/2.
    static std::unique_ptr<Mesh> Ring(float innerRadius, float outerRadius, float height, int segments = 32);
    // A wedge of a ring from startAngle to endAngle (degrees), with flat end faces.
    static std::unique_ptr<Mesh> RingSegment(float innerRadius, float outerRadius, float height,
                                             float startAngle, float endAngle, int segments = 8);
};
} // namespace Engine
