/*
 * Keeps a process-wide list of enabled cameras and converts points between world, viewport and
 * screen space. Enabling a camera adds it to the list, disabling or destroying it removes it, and
 * Main and AllCameras read only that list. Screen conversions pass through viewport space, where 0
 * to 1 spans the camera's pixel rectangle and z carries the distance along its forward axis.
 */
#include "engine/render/Camera.h"

#include "engine/core/Application.h"
#include "engine/core/Checks.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
// Holds non-owning pointers, so a camera has to leave the list before it dies.
std::vector<Camera*>& EnabledCameras()
{
    static std::vector<Camera*> list;
    return list;
}

int32_t s_nextEnableOrder = 0;

Vec2 ScreenSize()
{
    // The fixed size lets the pixel and aspect calculations work before the application is
    // initialised.
    return Application::IsInitialised() ? Application::GetPlatform().ScreenSize() : Vec2(720.0f, 1280.0f);
}

// GL's eye space looks down -Z; ours looks down +Z.
const Mat4 FLIP_Z = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
} // namespace

Camera::Camera()
{
    SetName("Camera");
}

Camera::~Camera()
{
    OnDisable();
}

// The first tagged camera in the list wins, otherwise the one enabled earliest. Re-enabling a
// camera gives it a new order number and so moves it to the back.
Ref<Camera> Camera::Main()
{
    Camera* first = nullptr;
    for (Camera* c : EnabledCameras())
    {
        if (c->CompareTag("MainCamera"))
            return Ref<Camera>(c);
        if (!first || c->m_enableOrder < first->m_enableOrder)
            first = c;
    }
    return Ref<Camera>(first);
}

std::vector<Camera*> Camera::AllCameras()
{
    std::vector<Camera*> out = EnabledCameras();
    // Lower depths come first. std::sort is not stable, so equal depths need the enable order to
    // give a fixed result.
    std::sort(out.begin(), out.end(),
              [](const Camera* a, const Camera* b) {
                  return a->m_depth != b->m_depth ? a->m_depth < b->m_depth
                                                  : a->m_enableOrder < b->m_enableOrder;
              });
    return out;
}

void Camera::OnEnable()
{
    auto& list = EnabledCameras();
    // A repeated enable must neither list the camera twice nor change its order number.
    if (std::find(list.begin(), list.end(), this) == list.end())
    {
        m_enableOrder = s_nextEnableOrder++;
        list.push_back(this);
    }
}

void Camera::OnDisable()
{
    std::erase(EnabledCameras(), this);
}

void Camera::SetFieldOfView(float degrees)
{
    m_fieldOfView = Checks::Between(degrees, 0.0f, 180.0f, "Camera.fieldOfView");
}

void Camera::SetNearClipPlane(float distance)
{
    // The limit is the current far plane, so to move both planes beyond it, set the far plane
    // first.
    m_nearClipPlane = Checks::Between(distance, 0.0f, m_farClipPlane, "Camera.nearClipPlane");
}

void Camera::SetFarClipPlane(float distance)
{
    m_farClipPlane = Checks::Above(distance, m_nearClipPlane, "Camera.farClipPlane");
}

void Camera::SetBackgroundColor(Color color)
{
    m_backgroundColor = Checks::Finite(color, "Camera.backgroundColor");
}

void Camera::SetDepth(float depth)
{
    // A NaN here would break the ordering that AllCameras sorts by.
    m_depth = Checks::Finite(depth, "Camera.depth");
}

void Camera::SetRect(Engine::Rect rect)
{
    Checks::Finite(rect, "Camera.rect");
    m_rect = Vec4(rect.x, rect.y, rect.width, rect.height);
}

Engine::Rect Camera::PixelRect() const
{
    const Vec2 screen = ScreenSize();
    const float x0 = std::clamp(m_rect.x, 0.0f, 1.0f), y0 = std::clamp(m_rect.y, 0.0f, 1.0f);
    // Edges are clamped, not the size: x 0.5 with width 1 on a 720 pixel wide screen gives x 360
    // and width 360.
    const float x1 = std::clamp(m_rect.x + m_rect.z, 0.0f, 1.0f),
                y1 = std::clamp(m_rect.y + m_rect.w, 0.0f, 1.0f);
    return {x0 * screen.x, y0 * screen.y, std::max(0.0f, x1 - x0) * screen.x,
            std::max(0.0f, y1 - y0) * screen.y};
}

int32_t Camera::PixelWidth() const
{
    return static_cast<int32_t>(std::lround(PixelRect().width));
}
int32_t Camera::PixelHeight() const
{
    return static_cast<int32_t>(std::lround(PixelRect().height));
}

float Camera::Aspect() const
{
    const Engine::Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Mat4 Camera::CameraToWorldMatrix() const
{
    const Engine::Transform& t = Transform();
    // Scale is left out, so scaling the object does not distort the view.
    return glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
}

Mat4 Camera::WorldToCameraMatrix() const
{
    // The flip comes after the inverse: a point 5 units ahead has z 5 in camera space and -5 in
    // GL's eye space.
    return FLIP_Z * glm::inverse(CameraToWorldMatrix());
}

Mat4 Camera::ProjectionMatrix() const
{
    return glm::perspective(glm::radians(m_fieldOfView), Aspect(), m_nearClipPlane, m_farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const
{
    const Vec3 local = Vec3(glm::inverse(CameraToWorldMatrix()) * Vec4(world, 1.0f));
    const float tanHalf = std::tan(glm::radians(m_fieldOfView) * 0.5f);
    // Points behind the camera project through it, mirrored, as a projection does.
    const float depth = local.z != 0.0f ? local.z : 1e-6f;
    // With a 90 degree field of view and aspect 1, local (5, 0, 10) gives x 0.5, hence viewport x
    // 0.75.
    const float x = local.x / (depth * tanHalf * Aspect());
    const float y = local.y / (depth * tanHalf);
    // Returns the true z, not the substituted depth, so a point on the camera's plane still
    // reports 0.
    return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const
{
    const float tanHalf = std::tan(glm::radians(m_fieldOfView) * 0.5f);
    const float d = viewport.z;
    // Undoes WorldToViewportPoint: viewport x 0.75 at distance 10 gives local x 5 in the same
    // setup. At distance 0 every viewport point lands on the camera's position.
    const Vec3 local((viewport.x * 2.0f - 1.0f) * d * tanHalf * Aspect(),
                     (viewport.y * 2.0f - 1.0f) * d * tanHalf, d);
    return Vec3(CameraToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const
{
    const Engine::Rect r = PixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const
{
    const Engine::Rect r = PixelRect();
    return {r.width > 0.0f ? (screen.x - r.x) / r.width : 0.0f,
            r.height > 0.0f ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const
{
    // The ray starts on the near plane, and a second point one unit deeper gives its direction.
    // The z passed in is ignored.
    const Vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, m_nearClipPlane});
    const Vec3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, m_nearClipPlane + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const
{
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}
} // namespace Engine
