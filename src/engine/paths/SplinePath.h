#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <vector>

namespace Engine
{
// An ordered line of control points that SplineControllers ride: a Catmull-Rom curve through the
// points, or straight lines between them. Points are stored relative to the path's transform (so the
// path moves with its object) or as world positions; either way the accessors without "Local" speak
// world positions, and distances along the path are world units.
class SplinePath : public Behaviour
{
    ENGINE_TYPE(Engine::SplinePath, Engine::Behaviour)

public:
    enum class Space
    {
        Local, // stored relative to this object's transform
        World, // stored as world positions
    };
    enum class Interpolation
    {
        CatmullRom,
        Linear,
    };

    int32_t ControlPointCount() const { return static_cast<int32_t>(m_points.size()); }
    // World positions; std::out_of_range for an invalid index.
    Vec3 GetControlPoint(int32_t index) const;
    void SetControlPoint(int32_t index, Vec3 position);
    // Relative to this object's transform, whatever the stored space.
    Vec3 GetLocalControlPoint(int32_t index) const;
    void SetLocalControlPoint(int32_t index, Vec3 position);
    void AddControlPoint(Vec3 position);
    // index may be ControlPointCount() (append).
    void InsertControlPoint(int32_t index, Vec3 position);
    void RemoveControlPoint(int32_t index);
    // Replaces every point; positions in the stored space.
    void SetStoredControlPoints(std::vector<Vec3> points);
    const std::vector<Vec3>& StoredControlPoints() const { return m_points; }

    Space GetSpace() const { return m_space; }
    // Converts the stored points, so the path stays where it is.
    void SetSpace(Space space);
    Interpolation GetInterpolation() const { return m_interpolation; }
    void SetInterpolation(Interpolation interpolation);

    // World units along the path; 0 with fewer than two points.
    float Length() const;
    // Distance along the path of control point `index` (std::out_of_range for an invalid index).
    float ControlPointDistance(int32_t index) const;
    // The world position `distance` units along the path, clamped to its ends. With one point that
    // point; with none the object's position.
    Vec3 GetPointAtDistance(float distance) const;
    // The unit direction of travel there; zero where the path has no length.
    Vec3 GetDirectionAtDistance(float distance) const;

    // Grows whenever the points, the space or the interpolation change.
    uint32_t Version() const { return m_version; }

    // Whether controllers can ride the path (two points or more). A path with fewer says so once
    // (naming its object and scene), when the first controller tries; again only after its points
    // change.
    bool Internal_CheckRideable() const;

private:
    struct Cache
    {
        uint32_t version = 0;
        Mat4 matrix{1.0f};
        // The matrix's metric (MᵀM of its 3x3 part): a move that keeps it (a translation or a turn)
        // keeps every length along the path, so the distances stay and only the points move.
        glm::mat3 metric{1.0f};
        std::vector<Vec3> world;      // control points in world space
        std::vector<float> distances; // along the path at each sample; samples per segment below
        int32_t samplesPerSegment = 1;
    };
    void CheckIndex(int32_t index, bool allowEnd = false) const;
    const Cache& Ready() const;
    Vec3 CurvePoint(const Cache& cache, int32_t segment, float t) const;
    // Segment and parameter in it for a distance along the path.
    void Locate(const Cache& cache, float distance, int32_t& segment, float& t) const;
    Vec3 ToStored(Vec3 world) const;
    Vec3 FromStored(Vec3 stored) const;
    void Changed() { ++m_version; }

    std::vector<Vec3> m_points;                                // designer-set
    Space m_space = Space::Local;                              // designer-set
    Interpolation m_interpolation = Interpolation::CatmullRom; // designer-set
    uint32_t m_version = 1;
    mutable Cache m_cache;
    mutable uint32_t m_warnedVersion = 0;
    ENGINE_FIELDS(m_points, m_space, m_interpolation)
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::SplinePath::Space, "Local", "World")
ENGINE_ENUM_NAMES(Engine::SplinePath::Interpolation, "CatmullRom", "Linear")
