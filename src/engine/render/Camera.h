#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <vector>

namespace Engine
{
// A ray from an origin along a unit direction.
struct Ray
{
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective view of the scene from its object, looking along the object's forward (+Z) with Y up.
// Screen points are pixels with the origin at the bottom-left of the screen; viewport points are 0..1
// across the camera's own rectangle; the z of both is the distance in front of the camera in world units.
class Camera : public Behaviour
{
    ENGINE_TYPE(Engine::Camera, Engine::Behaviour)

public:
    enum class ClearFlags
    {
        SolidColor,
        Depth, // keeps the colour of what was drawn before (a second camera on top)
        Nothing,
    };

    Camera();
    ~Camera() override;

    // The first enabled camera tagged "MainCamera", else the first enabled camera; none when there is none.
    static Ref<Camera> Main();
    // Enabled cameras in drawing order (depth, then enable order).
    static std::vector<Camera*> AllCameras();

    // The setters refuse NaN, infinities and values the projection cannot use (ArgumentError).
    float FieldOfView() const { return m_fieldOfView; } // vertical, degrees
    // Above 0 and below 180 degrees.
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return m_nearClipPlane; }
    // Above 0 and below the far plane: to move both planes out, set the far one first.
    void SetNearClipPlane(float distance);
    float FarClipPlane() const { return m_farClipPlane; }
    // Above the near plane.
    void SetFarClipPlane(float distance);
    Color BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(Color color);
    ClearFlags GetClearFlags() const { return m_clearFlags; }
    void SetClearFlags(ClearFlags flags) { m_clearFlags = flags; }
    float Depth() const { return m_depth; }
    void SetDepth(float depth);
    // The viewport in screen fractions (0, 0, 1, 1 is the whole screen). Any finite rectangle is
    // taken; the part outside the screen is cut off, and a negative size shows nothing.
    Engine::Rect Rect() const { return {m_rect.x, m_rect.y, m_rect.z, m_rect.w}; }
    void SetRect(Engine::Rect rect);
    // The viewport in pixels of the current screen.
    Engine::Rect PixelRect() const;
    int32_t PixelWidth() const;
    int32_t PixelHeight() const;
    float Aspect() const;

    // The camera's place and turn, without scale: camera space has +Z forward.
    Mat4 CameraToWorldMatrix() const;
    // World to GL eye space (right-handed, looking down -Z).
    Mat4 WorldToCameraMatrix() const;
    Mat4 ProjectionMatrix() const;

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Ray ViewportPointToRay(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec3 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_fieldOfView = 60.0f;                           // designer-set
    float m_nearClipPlane = 0.3f;                          // designer-set
    float m_farClipPlane = 1000.0f;                        // designer-set
    Color m_backgroundColor{0.192f, 0.302f, 0.475f, 0.0f}; // designer-set
    ClearFlags m_clearFlags = ClearFlags::SolidColor;      // designer-set
    float m_depth = 0.0f;                                  // designer-set
    Vec4 m_rect{0.0f, 0.0f, 1.0f, 1.0f};                   // designer-set: x, y, width, height
    int32_t m_enableOrder = -1;
    ENGINE_FIELDS(m_fieldOfView, m_nearClipPlane, m_farClipPlane, m_backgroundColor, m_clearFlags, m_depth,
                  m_rect)
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::Camera::ClearFlags, "SolidColor", "Depth", "Nothing")
