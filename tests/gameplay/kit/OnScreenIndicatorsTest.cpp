/*
 * Checks where indicators for off-screen targets are placed, how they turn, scale and glide, and
 * when they are shown. The fixture builds a camera, a canvas and an indicator layer, and tests
 * register targets through static calls, step the world and read the indicator made for each
 * target. A step is needed between a change and its check, since placement happens during the
 * frame. Visibility set by Hide and Show is static, so the fixture restores it before and after
 * each test.
 */
#include "gameplay/kit/OnScreenIndicators.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using Engine::Vec3;

constexpr float WIDTH = 1920.0f;
constexpr float HEIGHT = 1080.0f;
constexpr float EDGE = 50.0f; // the default margin
// The farthest an indicator may sit from the centre: 1920 / 2 - 50 = 910 across, and 1080 / 2 - 50
// = 490 up.
constexpr float RIGHT = WIDTH / 2 - EDGE;
constexpr float TOP = HEIGHT / 2 - EDGE;

// A 1920 x 1080 screen seen by a camera at the origin looking along +Z, and an indicator layer that
// covers a canvas of the screen's size, so canvas units are pixels measured from the centre.
class Indicators : public ::testing::Test
{
protected:
    Indicators() : world(1.0 / 60.0, {WIDTH, HEIGHT})
    {
        PXCore::RegisterFrameworkTypes();
        // Hidden state is shared by the whole process, so a test that ended while hidden would
        // otherwise affect this one.
        OnScreenIndicators::Show();
        Engine::GameObject& cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<Engine::Camera>();

        Engine::GameObject& canvasObject =
            Engine::GameObject::Create("Canvas", nullptr, Engine::GameObject::TransformKind::Rect);
        canvasObject.AddComponent<Engine::Canvas>();
        model = &Engine::GameObject::Create("Arrow", nullptr, Engine::GameObject::TransformKind::Rect);
        model->AddComponent<Engine::Image>();
        // The model is a template for the indicators, and being inactive keeps it from appearing
        // itself.
        model->SetActive(false);
        Engine::GameObject& layer = Engine::GameObject::Create("Indicators", &canvasObject.Transform(),
                                                               Engine::GameObject::TransformKind::Rect);
        // Stretching the layer over the canvas makes its centre the screen centre, which the
        // expected positions are measured from.
        static_cast<Engine::RectTransform&>(layer.Transform()).Stretch();
        indicators = &layer.AddComponent<OnScreenIndicators>();
        indicators->SetIndicatorModel(model);
        world.Step(); // the canvas fits the screen
    }
    ~Indicators() override { OnScreenIndicators::Show(); }

    Engine::GameObject& Target(Vec3 position)
    {
        Engine::GameObject& target = Engine::GameObject::Create("target");
        target.Transform().SetPosition(position);
        return target;
    }
    // A world point the camera sees at this screen point, 10 units ahead.
    Vec3 AtScreen(float x, float y) const { return camera->ScreenToWorldPoint({x, y, 10.0f}); }

    Engine::GameObject& IndicatorOf(const Engine::GameObject& target)
    {
        Engine::GameObject* indicator = indicators->IndicatorOf(target);
        EXPECT_NE(indicator, nullptr);
        return *indicator;
    }
    // Where the indicator sits on the canvas and which way its up direction points.
    static Vec3 Place(const Engine::GameObject& indicator) { return indicator.Transform().LocalPosition(); }
    // Turns the up vector by the local rotation. An unrotated indicator gives (0, 1, 0), and one
    // aimed right gives (1, 0, 0).
    static Vec3 Pointing(const Engine::GameObject& indicator)
    {
        return indicator.Transform().LocalRotation() * Vec3{0.0f, 1.0f, 0.0f};
    }

    Engine::Testing::World world;
    Engine::Camera* camera = nullptr;
    Engine::GameObject* model = nullptr;
    OnScreenIndicators* indicators = nullptr;
};

// Each case uses its own target, so its indicator is new and starts on its edge at once instead of
// gliding there from the previous place.
TEST_F(Indicators, SitOnTheNearestEdgeInsideTheMarginPointingAtTheTarget)
{
    struct Case
    {
        const char* where;
        Vec3 target;
        Vec3 place;     // on the canvas, from its centre
        Vec3 direction; // the indicator's up
    };
    // Scales the corner position to unit length. The length is about 1033.5, so the top right
    // direction is about (0.88, 0.47): in a corner the indicator points along the line from the
    // centre to its own place, not at 45 degrees.
    const float diagonal = 1.0f / std::sqrt(RIGHT * RIGHT + TOP * TOP);
    // Target positions are in world units and the places in canvas units. A target straight behind
    // has no sideways or vertical offset to follow, and the expected choice is the bottom edge.
    const Case cases[] = {
        {"right", {100, 0, 10}, {RIGHT, 0, 0}, {1, 0, 0}},
        {"left", {-100, 0, 10}, {-RIGHT, 0, 0}, {-1, 0, 0}},
        {"top", {0, 100, 10}, {0, TOP, 0}, {0, 1, 0}},
        {"bottom", {0, -100, 10}, {0, -TOP, 0}, {0, -1, 0}},
        {"top right", {100, 100, 10}, {RIGHT, TOP, 0}, {RIGHT * diagonal, TOP * diagonal, 0}},
        {"top left", {-100, 100, 10}, {-RIGHT, TOP, 0}, {-RIGHT * diagonal, TOP * diagonal, 0}},
        {"bottom right", {100, -100, 10}, {RIGHT, -TOP, 0}, {RIGHT * diagonal, -TOP * diagonal, 0}},
        {"bottom left", {-100, -100, 10}, {-RIGHT, -TOP, 0}, {-RIGHT * diagonal, -TOP * diagonal, 0}},
        // Behind the camera the projection mirrors the point; the indicator still points the way to turn.
        {"behind, to the right", {10, 0, -10}, {RIGHT, 0, 0}, {1, 0, 0}},
        {"behind, above", {0, 10, -10}, {0, TOP, 0}, {0, 1, 0}},
        {"straight behind", {0, 0, -10}, {0, -TOP, 0}, {0, -1, 0}},
    };
    indicators->SetRotate(true);
    for (const Case& c : cases)
    {
        Engine::GameObject& target = Target(c.target);
        OnScreenIndicators::AddTarget(target);
        world.Step();
        const Engine::GameObject& indicator = IndicatorOf(target);
        EXPECT_TRUE(indicator.ActiveSelf()) << c.where;
        const Vec3 place = Place(indicator);
        EXPECT_NEAR(place.x, c.place.x, 0.5f) << c.where;
        EXPECT_NEAR(place.y, c.place.y, 0.5f) << c.where;
        const Vec3 pointing = Pointing(indicator);
        EXPECT_NEAR(pointing.x, c.direction.x, 1e-3f) << c.where;
        EXPECT_NEAR(pointing.y, c.direction.y, 1e-3f) << c.where;
        OnScreenIndicators::RemoveTarget(target);
    }
}

// For x = 1.25 W, n is 0.75 and the product 1 * 2 * 0.75 = 1.5, so the scale is 2 - 1.5 + 1 = 1.5.
// Just past the edge n is 0.51 and the scale 1.98. From x = 1.5 W on, the clamp holds the product
// at 2 and the scale stays at the minimum of 1.
TEST_F(Indicators, ShrinkTowardTheSmallestScaleTheFartherOffScreenTheTargetIs)
{
    struct Case
    {
        float screenX; // the target's screen point, on the middle row
        float scale;
    };
    // n = (x - W/2) / W; scale = max - clamp((max - min) * 2 * |n|, min, max) + min with min 1, max 2.
    const Case cases[] = {
        {WIDTH * 1.01f, 1.98f}, {WIDTH * 1.25f, 1.5f},  {WIDTH * 1.5f, 1.0f},
        {WIDTH * 3.0f, 1.0f},   {-WIDTH * 0.25f, 1.5f},
    };
    indicators->SetScaleWithDistance(true, 1.0f, 2.0f);
    for (const Case& c : cases)
    {
        Engine::GameObject& target = Target(AtScreen(c.screenX, HEIGHT / 2));
        OnScreenIndicators::AddTarget(target);
        world.Step();
        const Vec3 scale = IndicatorOf(target).Transform().LocalScale();
        EXPECT_NEAR(scale.x, c.scale, 1e-3f) << c.screenX;
        EXPECT_NEAR(scale.y, c.scale, 1e-3f) << c.screenX;
        OnScreenIndicators::RemoveTarget(target);
    }
}

// An existing indicator moves at most one scaled step per frame toward its new edge, while a
// target seen on screen lets the next placement jump.
TEST_F(Indicators, AnIndicatorGlidesAlongTheEdgeAtTheScaledSpeedAndSnapsAfterATargetOnScreen)
{
    EXPECT_NEAR(indicators->MoveSpeedScaled(), 11.01f, 0.01f); // |(1920, 1080)| x 0.005
    // The order matters for the last part: this target is handled before the other one, so its
    // turning up on screen affects the placement that follows in the same frame.
    Engine::GameObject& other = Target({0, 100, 10});          // listed first, off screen above
    Engine::GameObject& target = Target({100, 0, 10});
    OnScreenIndicators::AddTarget(other);
    OnScreenIndicators::AddTarget(target);
    world.Step();
    const Engine::GameObject& indicator = IndicatorOf(target);
    ASSERT_NEAR(Place(indicator).x, RIGHT, 0.5f) << "a new indicator starts on its edge";

    // The new edge is 1820 units away, so two steps of about 11 leave the indicator well short of
    // it and show the gliding speed.
    target.Transform().SetPosition({-100, 0, 10});
    world.Step();
    EXPECT_NEAR(Place(indicator).x, RIGHT - indicators->MoveSpeedScaled(), 0.01f);
    world.Step();
    EXPECT_NEAR(Place(indicator).x, RIGHT - 2 * indicators->MoveSpeedScaled(), 0.01f);

    // A target seen on screen makes the placement after it snap.
    other.Transform().SetPosition({0, 0, 10});
    world.Step();
    // A single step covers the whole remaining way, which gliding could not do.
    EXPECT_NEAR(Place(indicator).x, -RIGHT, 0.5f);
}

// With both flags off the indicator hides on screen and returns afterwards. Forcing keeps it
// visible over the target. Clearing on exit also keeps it visible on screen, whatever the force
// flag says, but hides it once the target has left.
TEST_F(Indicators, OnScreenTheFlagsHideOrShowTheIndicatorOverTheTarget)
{
    struct Case
    {
        bool clearOnScreenExit;
        bool forceShowOnScreen;
        bool shownOnScreen;
        bool shownAfterLeaving;
    };
    const Case cases[] = {
        {false, false, false, true},
        {false, true, true, true},
        {true, false, true, false},
        {true, true, true, false},
    };
    for (const Case& c : cases)
    {
        const std::string name = std::string("clear ") + (c.clearOnScreenExit ? "on" : "off") + ", force " +
                                 (c.forceShowOnScreen ? "on" : "off");
        indicators->SetClearOnScreenExit(c.clearOnScreenExit);
        indicators->SetForceShowOnScreen(c.forceShowOnScreen);
        Engine::GameObject& target = Target({100, 0, 10});
        OnScreenIndicators::AddTarget(target);
        world.Step();
        const Engine::GameObject& indicator = IndicatorOf(target);
        // Clearing on exit depends on having been on screen, so a target that starts outside still
        // gets its indicator.
        EXPECT_TRUE(indicator.ActiveSelf()) << name << ": off screen, never on screen yet";

        target.Transform().SetPosition(AtScreen(1200, 300));
        world.Step();
        EXPECT_EQ(indicator.ActiveSelf(), c.shownOnScreen) << name;
        if (c.shownOnScreen)
        {
            // On screen the edge margin plays no part. The indicator sits at the target's own
            // point, (1200 - 960, 300 - 540) = (240, -240) from the centre.
            EXPECT_NEAR(Place(indicator).x, 1200 - WIDTH / 2, 0.5f) << name << ": over the target";
            EXPECT_NEAR(Place(indicator).y, 300 - HEIGHT / 2, 0.5f) << name << ": over the target";
        }

        target.Transform().SetPosition({-100, 0, 10});
        world.Step(3);
        EXPECT_EQ(indicator.ActiveSelf(), c.shownAfterLeaving) << name << ": off screen again";
        OnScreenIndicators::RemoveTarget(target);
    }
}

// The path enters the screen three times and leaves it twice, yet both counters end at 1: later
// crossings by the same target are not reported again.
TEST_F(Indicators, EnterAndLeaveAreReportedOnceEachAndNoLeaveBeforeTheFirstEnter)
{
    int entered = 0;
    int left = 0;
    Engine::GameObject& target = Target({100, 0, 10});
    OnScreenIndicators::AddTarget(
        target, [&] { ++entered; }, [&] { ++left; });
    world.Step(3);
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(left, 0) << "never on screen, so it never left it";

    const Vec3 path[] = {{0, 0, 10}, {100, 0, 10}, {0, 0, 10}, {-100, 0, 10}, {0, 0, 10}};
    const int enteredAfter[] = {1, 1, 1, 1, 1};
    const int leftAfter[] = {0, 1, 1, 1, 1};
    for (int k = 0; k < 5; ++k)
    {
        target.Transform().SetPosition(path[k]);
        // Two steps per position would also reveal a callback that repeats while the target stays
        // put.
        world.Step(2);
        EXPECT_EQ(entered, enteredAfter[k]) << "step " << k;
        EXPECT_EQ(left, leftAfter[k]) << "step " << k;
    }
}

// With projection on, an off-screen target is followed along its forward direction in steps of the
// given length, and the indicator goes to the first of those points that is in view. From y = 20
// the points are 16, 12, 8 and 4, and 8 is still above the top at 5.8.
TEST_F(Indicators, AProjectedTargetIsShownWhereItsForwardPathMeetsTheScreen)
{
    indicators->SetProjectDirection(true, 4.0f);
    Engine::GameObject& target = Target({0, 20, 10});
    // The second vector is the up hint. It points along Z because the usual Y up is parallel to
    // the downward direction and could not fix the rotation.
    target.Transform().SetRotation(Engine::Math::LookRotation({0, -1, 0}, {0, 0, 1})); // facing down
    OnScreenIndicators::AddTarget(target);
    world.Step();
    // Steps of 4 down from y 20: y 4 is the first point inside the view (its top is at 10 tan 30 = 5.8).
    const float expected = camera->WorldToScreenPoint({0, 4, 10}).y - HEIGHT / 2;
    // The point at y = 4 lies about 374 units above the centre, clearly below the 490 of the top
    // edge, so the two placements cannot be confused.
    ASSERT_LT(expected, TOP - 50.0f) << "well inside the margin, unlike the edge an unprojected target gets";
    EXPECT_NEAR(Place(IndicatorOf(target)).y, expected, 0.5f);

    // The stored point stays in use while the target stays off screen, even as it moves.
    target.Transform().SetPosition({0, 40, 10});
    world.Step(30);
    EXPECT_NEAR(Place(IndicatorOf(target)).y, expected, 0.5f);
}

// Hiding must not discard the indicators or their places. If it did, the indicator would reappear
// directly on the left edge rather than one gliding step from where it was.
TEST_F(Indicators, HideSwitchesEveryIndicatorOffAndShowBringsThemBackWhereTheyWere)
{
    Engine::GameObject& a = Target({100, 0, 10});
    Engine::GameObject& b = Target({0, 100, 10});
    OnScreenIndicators::AddTarget(a);
    OnScreenIndicators::AddTarget(b);
    world.Step();
    ASSERT_EQ(indicators->ShownIndicators(), 2);
    const Vec3 before = Place(IndicatorOf(a));

    OnScreenIndicators::Hide();
    world.Step();
    EXPECT_EQ(indicators->ShownIndicators(), 0);

    OnScreenIndicators::Show();
    // The target changes sides before the next step, so the first frame after Show already glides.
    a.Transform().SetPosition({-100, 0, 10});
    world.Step();
    EXPECT_EQ(indicators->ShownIndicators(), 2);
    EXPECT_NEAR(Place(IndicatorOf(a)).x, before.x - indicators->MoveSpeedScaled(), 0.01f)
        << "from its last place, gliding on";
}

// Removing a target that was never added must leave the listed one alone.
TEST_F(Indicators, RemovingDestroysOnlyTheListedTargetsIndicator)
{
    Engine::GameObject& listed = Target({100, 0, 10});
    Engine::GameObject& stranger = Target({0, 100, 10});
    OnScreenIndicators::AddTarget(listed);
    world.Step();
    OnScreenIndicators::RemoveTarget(stranger);
    world.Step();
    EXPECT_EQ(indicators->ShownIndicators(), 1);
    EXPECT_EQ(model->Transform().Parent(), nullptr) << "the template stays where it was";

    OnScreenIndicators::RemoveTarget(listed);
    world.Step();
    EXPECT_EQ(indicators->IndicatorOf(listed), nullptr);
    // Indicators are children of the layer, so a count of zero shows that the object itself is
    // gone and not merely its entry in the list.
    EXPECT_EQ(indicators->Transform().ChildCount(), 0);
}
} // namespace
