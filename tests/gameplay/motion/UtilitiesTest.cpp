/*
 * Checks small static helpers for prefs, lists, transforms, game objects, screen and canvas
 * positions, colliders and overlaps. Tests that touch the engine build a World first. Some helpers
 * work through engine-wide state such as the random stream, the input simulator, the screen size
 * or the layer names; there the test sets that state itself, and the order of its lines matters.
 * Expected values are mostly worked out by hand or by repeating the helper's steps.
 */
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "gameplay/motion/CameraUtils.h"
#include "gameplay/motion/CanvasPositioningExtensions.h"
#include "gameplay/motion/ColliderExtension.h"
#include "gameplay/motion/CollisionHelper.h"
#include "gameplay/motion/GameObjectExtensions.h"
#include "gameplay/motion/InputExtension.h"
#include "gameplay/motion/ListExtensions.h"
#include "gameplay/motion/PlayerPrefsExtension.h"
#include "gameplay/motion/TransformExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Engine::Vec3;
using PXGameplay::PlayerPrefsExtension;

class Marker : public Engine::Behaviour
{
};

void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
} // namespace

TEST(PlayerPrefsExtension, LongsAreTextAndBoolsAreOneOrZero)
{
    Engine::Testing::World world;
    PlayerPrefsExtension::SetLong("coins", 9'000'000'000'000LL);
    // The number does not fit in 32 bits, so it is kept as decimal text and parsed when read.
    EXPECT_EQ(Engine::Prefs::GetString("coins"), "9000000000000");
    EXPECT_EQ(PlayerPrefsExtension::GetLong("coins"), 9'000'000'000'000LL);
    EXPECT_EQ(PlayerPrefsExtension::GetLong("missing", 7), 7);

    struct Case
    {
        const char* text;
        int64_t expected;
    };
    // Text that is no whole number gives 0 and not the default 5, and so does a number too big for
    // 64 bits. Spaces around the number and a single sign are accepted; two signs are not.
    for (const Case& c : {Case{"", 5}, Case{"12a", 0}, Case{"-42", -42}, Case{" 17 ", 17}, Case{"+8", 8},
                          Case{"99999999999999999999", 0}, Case{"1.5", 0}, Case{"+-3", 0}})
    {
        Engine::Prefs::SetString("text", c.text);
        EXPECT_EQ(PlayerPrefsExtension::GetLong("text", 5), c.expected) << '"' << c.text << '"';
    }

    EXPECT_TRUE(PlayerPrefsExtension::GetBool("flag", true));
    EXPECT_FALSE(PlayerPrefsExtension::GetBool("flag"));
    PlayerPrefsExtension::SetBool("flag", true);
    EXPECT_EQ(Engine::Prefs::GetInt("flag"), 1);
    EXPECT_TRUE(PlayerPrefsExtension::GetBool("flag"));
    Engine::Prefs::SetInt("flag", 2); // only 1 is true
    // The default is for a missing key: a stored 2 reads as false even with true as the default.
    EXPECT_FALSE(PlayerPrefsExtension::GetBool("flag", true));
}

TEST(ListExtensions, ShuffleDrawsFromTheEngineStreamOnlyForTwoOrMoreEntries)
{
    Engine::Testing::World world;
    // The same seed gives the same first value. Had Shuffle drawn a number for its single entry,
    // next would be the second value of the stream and the comparison would fail.
    Engine::Random::InitState(3);
    std::vector<int> one = {1};
    ListExtensions::Shuffle(one);
    const float next = Engine::Random::Value();
    Engine::Random::InitState(3);
    EXPECT_EQ(Engine::Random::Value(), next); // nothing was drawn

    // Each entry k from the last swaps with a random 0..k.
    Engine::Random::InitState(11);
    // Repeats Shuffle draw for draw: 7 draws for 8 entries, k from 7 down to 1. Range leaves out
    // its upper end, so k + 1 lets an entry stay in place. Walking from the front would change the
    // order that a seed gives.
    std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int k = 7; k >= 1; --k)
        std::swap(expected[k], expected[Engine::Random::Range(0, k + 1)]);
    Engine::Random::InitState(11);
    std::vector<int> list = {0, 1, 2, 3, 4, 5, 6, 7};
    ListExtensions::Shuffle(list);
    EXPECT_EQ(list, expected);
}

TEST(ListExtensions, PopLastAndContains)
{
    std::vector<int> list = {4, 5, 6};
    EXPECT_TRUE(ListExtensions::IsValidIndex(list, 2));
    EXPECT_FALSE(ListExtensions::IsValidIndex(list, 3));
    EXPECT_FALSE(ListExtensions::IsValidIndex(list, -1));
    EXPECT_EQ(ListExtensions::LastItem(list), 6);
    EXPECT_EQ(ListExtensions::Pop(&list), 6);
    EXPECT_EQ(list, (std::vector<int>{4, 5}));
    // A null list gives a zero value, while an empty one throws. The type is spelled out because
    // nullptr gives nothing to deduce it from.
    EXPECT_EQ(ListExtensions::Pop<int>(nullptr), 0);
    std::vector<int> empty;
    EXPECT_THROW(ListExtensions::Pop(&empty), std::out_of_range);

    const std::vector<std::string> names = {"Oak", "Birch"};
    EXPECT_TRUE(ListExtensions::Contains(names, "Birch"));
    EXPECT_FALSE(ListExtensions::Contains(names, "oak")); // ordinal: case matters
}

TEST(TransformExtensions, ChildrenAndLayers)
{
    Engine::Testing::World world;
    Engine::GameObject& root = Engine::GameObject::Create("root");
    Engine::GameObject& a = Engine::GameObject::Create("a", &root.Transform());
    Engine::GameObject& b = Engine::GameObject::Create("b", &root.Transform());
    Engine::GameObject& grandchild = Engine::GameObject::Create("a1", &a.Transform());
    b.SetActive(false);

    EXPECT_EQ(TransformExtensions::GetFirstLevelChildren(root.Transform(), false),
              (std::vector<Engine::Transform*>{&a.Transform()}));
    // Two and not three: the inactive b now counts, but the grandchild under a is not a
    // first-level child.
    EXPECT_EQ(TransformExtensions::GetFirstLevelChildren(root.Transform(), true).size(), 2u);

    TransformExtensions::SetLayer(root, "UI");
    EXPECT_EQ(root.Layer(), 5);
    EXPECT_EQ(a.Layer(), 0); // not the children unless asked
    // The first flag takes in inactive objects, the second the children. The walk goes below a to
    // the grandchild but leaves b at 0.
    TransformExtensions::SetLayer(root, 3, false, true);
    EXPECT_EQ(grandchild.Layer(), 3);
    EXPECT_EQ(b.Layer(), 0); // inactive: left out
    TransformExtensions::SetLayer(root, 4, true, true);
    EXPECT_EQ(b.Layer(), 4);
    Engine::LayerMask::SetLayerName(8, "Pieces");
    TransformExtensions::SetLayer(a, "Pieces");
    EXPECT_EQ(a.Layer(), 8);
    // The unknown name throws before the layer is written, so a keeps 8.
    EXPECT_THROW(TransformExtensions::SetLayer(a, "NoSuchLayer"), std::out_of_range);
    EXPECT_EQ(a.Layer(), 8);

    TransformExtensions::DisableAllChildren(root.Transform());
    EXPECT_FALSE(a.ActiveSelf());
    TransformExtensions::DestroyAllChildren(root.Transform());
    world.Step();
    EXPECT_EQ(root.Transform().ChildCount(), 0);
    Engine::LayerMask::SetLayerName(8, "");
}

TEST(GameObjectExtensions, FindsOnSelfThenTheNearestParent)
{
    Engine::Testing::World world;
    Engine::GameObject& top = Engine::GameObject::Create("top");
    Engine::GameObject& middle = Engine::GameObject::Create("middle", &top.Transform());
    Engine::GameObject& leaf = Engine::GameObject::Create("leaf", &middle.Transform());
    Marker& onTop = top.AddComponent<Marker>();
    EXPECT_EQ(GameObjectExtensions::GetComponentInSelfOrFirstParent<Marker>(leaf), &onTop);
    // Both ancestors now have one and the nearer wins, since the search climbs from the leaf and
    // stops at the first it finds.
    Marker& onMiddle = middle.AddComponent<Marker>();
    EXPECT_EQ(GameObjectExtensions::GetComponentInSelfOrFirstParent<Marker>(leaf), &onMiddle);
    EXPECT_EQ(GameObjectExtensions::GetComponentInSelfOrFirstParent<Engine::Camera>(leaf), nullptr);
}

TEST(ScreenConversions, PointerAspectAndCanvasPositions)
{
    Engine::Testing::World world(1.0 / 60.0, {720.0f, 1280.0f});
    Engine::InputSimulator finger;
    finger.Press(0, 0, {360.0f, 720.0f});
    Engine::Application::SetInputSimulator(&finger);
    world.Step();
    // Both axes are divided by the screen width: 360 / 720 = 0.5 and 720 / 720 = 1. Dividing y by
    // the height would give 0.5625.
    ExpectVec(InputExtension::UnescaledMousePosition(), {0.5f, 1.0f, 0.0f});
    // The simulator is a local object, so the application must let go of it before the test ends.
    Engine::Application::SetInputSimulator(nullptr);

    EXPECT_FALSE(PXGameplay::CameraUtils::PlayingOnLargeDevice()); // 1.78
    world.Platform().SetScreenSize({1080.0f, 2340.0f});
    EXPECT_TRUE(PXGameplay::CameraUtils::PlayingOnLargeDevice()); // 2.17
    world.Platform().SetScreenSize({720.0f, 1280.0f});

    Engine::GameObject& ui =
        Engine::GameObject::Create("canvas", nullptr, Engine::GameObject::TransformKind::Rect);
    const Engine::Canvas& canvas = ui.AddComponent<Engine::Canvas>();
    // Canvas positions count from the centre: (1 - 0.5) * 720 = 360 and (0.25 - 0.5) * 1280 =
    // -320. The z of 7 is dropped.
    ExpectVec(CanvasPositioningExtensions::ViewportToCanvasPosition(canvas, {1.0f, 0.25f, 7.0f}),
              {360.0f, -320.0f, 0.0f});
    ExpectVec(CanvasPositioningExtensions::ScreenToCanvasPosition(canvas, {0.0f, 1280.0f, 0.0f}),
              {-360.0f, 640.0f, 0.0f});

    // Has to come before the camera is created: with no camera passed the helper looks for one
    // itself, and here there is none to find.
    EXPECT_THROW(CanvasPositioningExtensions::WorldToCanvasPosition(canvas, Vec3(0.0f)),
                 Engine::NullReferenceError);
    Engine::Camera& camera = Engine::GameObject::Create("camera").AddComponent<Engine::Camera>();
    ExpectVec(CanvasPositioningExtensions::WorldToCanvasPosition(canvas, {0.0f, 0.0f, 10.0f}), Vec3(0.0f));
    const Vec3 world3{2.0f, -1.0f, 10.0f};
    const Vec3 viewport = camera.WorldToViewportPoint(world3);
    // Makes sure the point lies off the centre, so that a result of zero could not pass. The
    // expected position is built from the camera's own viewport point and so does not depend on
    // its field of view.
    EXPECT_GT(viewport.x, 0.5f);
    ExpectVec(CanvasPositioningExtensions::WorldToCanvasPosition(canvas, world3, &camera),
              {(viewport.x - 0.5f) * 720.0f, (viewport.y - 0.5f) * 1280.0f, 0.0f});
}

TEST(ColliderExtension, RandomPointsStayInsideTheirShapes)
{
    Engine::Testing::World world;
    Engine::GameObject& ball = Engine::GameObject::Create("ball");
    ball.Transform().SetPosition({5.0f, 0.0f, 0.0f});
    ball.Transform().SetLocalScale({2.0f, 1.0f, 1.0f});
    Engine::SphereCollider& sphere = ball.AddComponent<Engine::SphereCollider>();
    sphere.SetRadius(1.5f);
    Engine::Random::InitState(5);
    float farthest = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        const Vec3 p = ColliderExtension::RandomPointInSphere(sphere);
        farthest = std::max(farthest, Engine::Math::Distance(p, Vec3(5.0f, 0.0f, 0.0f)));
    }
    EXPECT_LE(farthest, 3.0f); // radius times the local X scale
    // An unscaled radius of 1.5 could not reach this far, so the check proves that the scale is
    // applied.
    EXPECT_GT(farthest, 2.0f);

    // Minimum and maximum corner, with no height in y: a flat box must give exactly 2 there.
    const Engine::Bounds box{{-1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 4.0f}};
    for (int i = 0; i < 50; ++i)
    {
        const Vec3 p = ColliderExtension::RandomPointInBounds(box);
        EXPECT_TRUE(p.x >= -1.0f && p.x <= 1.0f && p.y == 2.0f && p.z >= 3.0f && p.z <= 4.0f);
    }
}

TEST(CollisionHelper, OverlapsAtTheCurrentPosesOfNearbyObjects)
{
    Engine::Testing::World world;
    Engine::GameObject& bare = Engine::GameObject::Create("bare");
    // An object without a collider counts as intersecting even against an empty list, so a caller
    // must not read true as proof of a neighbour.
    EXPECT_TRUE(CollisionHelper::DoesIntersectWithOtherSpawnedObjects(bare, {})); // no collider

    // The boxes keep their default size. In the checks below two of them overlap with centres 0.9
    // apart, but not at 1.2 or 3.
    const auto spawn = [](const char* name, Vec3 position)
    {
        Engine::GameObject& o = Engine::GameObject::Create(name);
        o.Transform().SetPosition(position);
        o.AddComponent<Engine::BoxCollider>();
        return Engine::Ref<Engine::GameObject>(o);
    };
    Engine::GameObject& target = *spawn("target", Vec3(0.0f));
    // The list also holds target itself and an object without a collider; neither may count as a
    // hit.
    std::vector<Engine::Ref<Engine::GameObject>> others = {spawn("far", {3.0f, 0.0f, 0.0f}),
                                                           Engine::Ref(target), Engine::Ref(bare)};
    EXPECT_FALSE(CollisionHelper::DoesIntersectWithOtherSpawnedObjects(target, others));

    // Moved in the same frame, before any physics step: the current pose counts.
    Engine::Ref<Engine::GameObject> near = spawn("near", {0.9f, 0.0f, 0.0f});
    others.push_back(near);
    EXPECT_TRUE(CollisionHelper::DoesIntersectWithOtherSpawnedObjects(target, others));
    // The limit of 0.5 is below the 0.9 between the centres, so near is passed over although it
    // overlaps.
    EXPECT_FALSE(
        CollisionHelper::DoesIntersectWithOtherSpawnedObjects(target, others, 0.5f)); // too far to test
    near->Transform().SetPosition({1.2f, 0.0f, 0.0f});
    EXPECT_FALSE(CollisionHelper::DoesIntersectWithOtherSpawnedObjects(target, others));
    Engine::Object::DestroyImmediate(near.Get());
    EXPECT_FALSE(CollisionHelper::DoesIntersectWithOtherSpawnedObjects(target, others)); // gone: skipped
}
