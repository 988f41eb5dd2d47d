/*
 * Checks which values the Camera and Light setters accept and the exact message for those they
 * refuse. Each row of the table has a label, an action on a GameObject and the expected error
 * text, where an empty text means the value must be accepted. ArgumentCases::Expect takes the
 * whole table, and the world stays alive around it.
 */
#include "engine/core/ArgumentCases.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using ArgumentCases::Case;
using Engine::Camera;
using Engine::GameObject;

// NaN compares false with everything, so a check written as "too low or too high" would let it
// through. That is why it gets rows of its own.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Adds a new camera on each call, so a row that needs the same camera twice keeps the reference or
// uses GetComponent.
Camera& CameraOn(GameObject& o)
{
    return o.AddComponent<Camera>();
}

TEST(CameraAndLight, RefuseNonFiniteAndOutOfRangeValues)
{
    Engine::Testing::World world{0.02};
    ArgumentCases::Expect({
        {"field of view 0", [](GameObject& o) { CameraOn(o).SetFieldOfView(0.0f); },
         "Camera.fieldOfView must be a finite number above 0 and below 180 (got 0)"},
        {"field of view 180", [](GameObject& o) { CameraOn(o).SetFieldOfView(180.0f); },
         "Camera.fieldOfView must be a finite number above 0 and below 180 (got 180)"},
        {"field of view NaN", [](GameObject& o) { CameraOn(o).SetFieldOfView(NaN); },
         "Camera.fieldOfView must be a finite number above 0 and below 180 (got nan)"},
        {"field of view near both ends",
         [](GameObject& o)
         {
             // Both limits are exclusive: 0.5 and 179.5 pass, while the rows above show 0 and 180
             // refused.
             CameraOn(o).SetFieldOfView(0.5f);
             o.GetComponent<Camera>()->SetFieldOfView(179.5f);
         },
         ""},
        {"near plane 0", [](GameObject& o) { CameraOn(o).SetNearClipPlane(0.0f); },
         "Camera.nearClipPlane must be a finite number above 0 and below 1000 (got 0)"},
        {"near plane at the far plane", [](GameObject& o) { CameraOn(o).SetNearClipPlane(1000.0f); },
         "Camera.nearClipPlane must be a finite number above 0 and below 1000 (got 1000)"},
        {"far plane at the near plane", [](GameObject& o) { CameraOn(o).SetFarClipPlane(0.3f); },
         "Camera.farClipPlane must be a finite number above 0.3 (got 0.3)"},
        {"far plane +inf", [](GameObject& o) { CameraOn(o).SetFarClipPlane(INF); },
         "Camera.farClipPlane must be a finite number above 0.3 (got inf)"},
        {"both planes moved out, far first",
         [](GameObject& o)
         {
             // The planes limit each other, and the messages above show the starting values 0.3
             // and 1000. With far moved to 5000 first, near may go to 2000; in the other order
             // 2000 would be refused for not being below 1000.
             Camera& camera = CameraOn(o);
             camera.SetFarClipPlane(5000.0f);
             camera.SetNearClipPlane(2000.0f);
             EXPECT_EQ(camera.NearClipPlane(), 2000.0f);
             EXPECT_EQ(camera.FarClipPlane(), 5000.0f);
         },
         ""},
        {"viewport width NaN",
         [](GameObject& o) {
             CameraOn(o).SetRect({0.0f, 0.0f, NaN, 1.0f});
         },
         "Camera.rect.width must be a finite number (got nan)"},
        {"viewport partly off screen",
         [](GameObject& o) {
             // A rectangle reaching outside the 0 to 1 range is allowed, with a negative origin
             // and a width of 2.
             CameraOn(o).SetRect({-0.5f, 0.25f, 2.0f, 0.5f});
         },
         ""},
        {"depth -inf", [](GameObject& o) { CameraOn(o).SetDepth(-INF); },
         "Camera.depth must be a finite number (got -inf)"},
        {"background alpha NaN",
         [](GameObject& o) {
             CameraOn(o).SetBackgroundColor({0.0f, 0.0f, 0.0f, NaN});
         },
         "Camera.backgroundColor.a must be a finite number (got nan)"},
        {"light intensity negative",
         [](GameObject& o) { o.AddComponent<Engine::Light>().SetIntensity(-0.5f); },
         "Light.intensity must be a finite number of at least 0 (got -0.5)"},
        {"light intensity +inf", [](GameObject& o) { o.AddComponent<Engine::Light>().SetIntensity(INF); },
         "Light.intensity must be a finite number of at least 0 (got inf)"},
        {"light off", [](GameObject& o) { o.AddComponent<Engine::Light>().SetIntensity(0.0f); }, ""},
        {"light colour NaN",
         [](GameObject& o) {
             // The message names the single bad channel, so the NaN sits in one place with valid
             // numbers around it.
             o.AddComponent<Engine::Light>().SetColor({1.0f, NaN, 1.0f, 1.0f});
         },
         "Light.color.g must be a finite number (got nan)"},
        {"light colour above 1",
         [](GameObject& o) {
             // Channels above 1 are accepted, so colours are not limited to the displayable range.
             o.AddComponent<Engine::Light>().SetColor({2.0f, 1.5f, 1.0f, 1.0f});
         },
         ""},
    });
}
} // namespace
