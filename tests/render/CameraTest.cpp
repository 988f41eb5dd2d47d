/*
 * Checks that a Camera's world, viewport, screen and ray conversions agree with one another and
 * with its matrices, then how its rectangle maps to pixels and which camera counts as the main
 * one. Tests that check pixels give the Testing::World a screen size, because the expected numbers
 * follow from it. Screen y grows upwards, and z carries the depth through each conversion.
 */
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

namespace
{
using namespace Engine;

// Compares axis by axis, so a failure shows which component is off; the tolerance bounds each
// axis, not the distance between the points.
void ExpectNear(Vec3 a, Vec3 b, float tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST(Camera, ConversionsAgreeWithEachOther)
{
    Testing::World world(1.0 / 60.0, {400, 800});
    GameObject& o = GameObject::Create("Camera");
    o.Transform().SetPosition({1, 2, -6});
    o.Transform().SetRotation(Math::Euler({15, -10, 0}));
    Camera& camera = o.AddComponent<Camera>();
    camera.SetFieldOfView(45);

    // What is straight ahead lands in the middle, at its distance.
    const Vec3 ahead = o.Transform().Position() + o.Transform().Forward() * 7.0f;
    ExpectNear(camera.WorldToViewportPoint(ahead), {0.5f, 0.5f, 7.0f}, 1e-4f, "ahead");
    ExpectNear(camera.WorldToScreenPoint(ahead), {200, 400, 7}, 1e-2f, "ahead on screen");

    for (const Vec3 p : {Vec3(0, 0, 0), Vec3(3, -1, 4), Vec3(-2, 5, 10)})
    {
        // The z kept here is what lets ScreenToWorldPoint pick one point out of all those behind
        // the same pixel.
        const Vec3 screen = camera.WorldToScreenPoint(p);
        ExpectNear(camera.ScreenToWorldPoint(screen), p, 1e-3f, "round trip");
        // The projection matrix puts the point at the same place.
        const Vec4 clip = camera.ProjectionMatrix() * camera.WorldToCameraMatrix() * Vec4(p, 1.0f);
        // Dividing by w gives -1 to 1, then half plus a half gives 0 to 1: a clip x of 0 lands at
        // pixel 200 of 400.
        EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 400.0f, screen.x, 1e-2f);
        EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 800.0f, screen.y, 1e-2f);
        // A ray through the screen point passes through the world point.
        const Ray ray = camera.ScreenPointToRay(screen);
        // Walking the distance to p reaches p only if the ray's direction has unit length.
        const Vec3 along = ray.GetPoint(glm::length(p - ray.origin));
        ExpectNear(along, p, 1e-2f, "ray");
    }
    // Up in the world is up on the screen and right is right (no mirroring).
    EXPECT_GT(camera.WorldToScreenPoint(ahead + o.Transform().Up()).y, 400.0f);
    EXPECT_GT(camera.WorldToScreenPoint(ahead + o.Transform().Right()).x, 200.0f);
}

TEST(Camera, ViewportRectangleMapsScreenPoints)
{
    Testing::World world(1.0 / 60.0, {1000, 2000});
    Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
    camera.SetRect({0.0f, 0.25f, 1.0f, 0.5f}); // a band across the middle
    // On a 1000 by 2000 screen the band starts at 0.25 * 2000 = 500 and is 0.5 * 2000 = 1000 high,
    // hence the square aspect.
    EXPECT_EQ(camera.PixelRect(), (Rect{0, 500, 1000, 1000}));
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);
    ExpectNear(camera.ViewportToScreenPoint({0.5f, 0.0f, 3}), {500, 500, 3}, 1e-4f, "bottom of the band");
    ExpectNear(camera.ScreenToViewportPoint({250, 1500, 1}), {0.25f, 1.0f, 1}, 1e-4f, "top of the band");
}

TEST(Camera, MainIsTheTaggedCameraElseTheFirstEnabled)
{
    Testing::World world;
    EXPECT_FALSE(Camera::Main());
    Camera& first = GameObject::Create("First").AddComponent<Camera>();
    Camera& tagged = GameObject::Create("Tagged").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main().Get(), &first);
    tagged.GameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main().Get(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main().Get(), &first);
    // The camera created first gets the higher depth, so creation order alone would put it at the
    // wrong end of the list.
    first.SetDepth(5);
    tagged.SetEnabled(true);
    ASSERT_EQ(Camera::AllCameras().size(), 2u);
    EXPECT_EQ(Camera::AllCameras().back(), &first); // drawn last: the highest depth
}
} // namespace
