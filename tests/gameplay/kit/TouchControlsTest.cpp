#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/kit/IJoyControllable.h"
#include "gameplay/kit/IOffsetControllable.h"
#include "gameplay/kit/OffsetControl.h"
#include "gameplay/kit/TouchArea.h"
#include "gameplay/kit/VirtualJoystick.h"
#include "gameplay/motion/CanvasPositioningExtensions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace PXGameplayTest
{
// Writes down what the steering control tells it: "start", "stop" and offsets as "(x,y)".
class Steered : public Engine::Behaviour,
                public PXGameplay::IJoyControllable,
                public PXGameplay::IOffsetControllable
{
public:
    std::vector<std::string> log;
    std::vector<Engine::Vec2> offsets;

    void ControlStart() override { log.push_back("start"); }
    void ControlStop() override { log.push_back("stop"); }
    void ControlChanged(Engine::Vec2 offset) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "(%.2f,%.2f)", offset.x, offset.y);
        log.push_back(text);
        offsets.push_back(offset);
    }
};
} // namespace PXGameplayTest

namespace
{
using Engine::Vec2;
using PXGameplay::TouchArea;
using Log = std::vector<std::string>;

// A 1000 x 2000 screen (one screen width is 1000 pixels) with a full-screen touch area on an overlay
// canvas that maps canvas units to pixels.
class TouchControls : public ::testing::Test
{
protected:
    TouchControls() : world(1.0 / 60.0, {1000.0f, 2000.0f})
    {
        TouchArea::s_pressed = false;
        Engine::GameObject& canvasObject =
            Engine::GameObject::Create("Canvas", nullptr, Engine::GameObject::TransformKind::Rect);
        canvasObject.AddComponent<Engine::CanvasScaler>();
        canvas = &canvasObject.AddComponent<Engine::Canvas>();
        Engine::GameObject& areaObject = Engine::GameObject::Create("TouchArea", &canvasObject.Transform(),
                                                                    Engine::GameObject::TransformKind::Rect);
        auto& rect = static_cast<Engine::RectTransform&>(areaObject.Transform());
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({1.0f, 1.0f});
        rect.SetSizeDelta({0.0f, 0.0f});
        areaObject.AddComponent<Engine::Image>();
        area = &areaObject.AddComponent<TouchArea>();
        TouchArea::Input.Add({this, &TouchControls::Heard});
        world.Step(); // the UI adds its event system in the first frame
    }
    ~TouchControls() override
    {
        TouchArea::Input.Remove({this, &TouchControls::Heard});
        TouchArea::s_pressed = false;
    }

    void Heard(TouchArea::PressType press)
    {
        presses.push_back(press == TouchArea::PressType::DOWN ? "DOWN" : "UP");
    }

    void Press(Vec2 at) { Engine::Input::State().PressButton(0, at), world.Step(); }
    void Move(Vec2 to) { Engine::Input::State().MovePointer(to, 0), world.Step(); }
    void Release(Vec2 at) { Engine::Input::State().ReleaseButton(0, at), world.Step(); }

    // A joystick steering a recorder on its own object, with a hidden graphic on the canvas.
    PXGameplay::VirtualJoystick& Joystick(PXGameplayTest::Steered*& steered)
    {
        Engine::GameObject& object = Engine::GameObject::Create("Player");
        steered = &object.AddComponent<PXGameplayTest::Steered>();
        auto& joystick = object.AddComponent<PXGameplay::VirtualJoystick>();
        Engine::GameObject& graphic = Engine::GameObject::Create("Stick", &canvas->GameObject().Transform(),
                                                                 Engine::GameObject::TransformKind::Rect);
        graphic.AddComponent<Engine::Image>();
        graphic.SetActive(false);
        joystick.RegisterUIVisuals(static_cast<Engine::RectTransform&>(graphic.Transform()));
        joystick.SetCanvas(canvas);
        stick = &graphic;
        world.Step(); // its first frame looks up the controllable
        return joystick;
    }

    Engine::Testing::World world;
    Engine::Canvas* canvas = nullptr;
    TouchArea* area = nullptr;
    Engine::GameObject* stick = nullptr;
    Log presses;
};

TEST_F(TouchControls, PressesOnTheAreaBecomeOneGlobalDownAndUp)
{
    Press({500.0f, 1000.0f});
    EXPECT_TRUE(TouchArea::s_pressed);
    Move({700.0f, 1200.0f});
    Release({700.0f, 1200.0f});
    EXPECT_FALSE(TouchArea::s_pressed);
    EXPECT_EQ(presses, (Log{"DOWN", "UP"}));
}

TEST_F(TouchControls, AStrayReleaseIsRescuedOnceWhenWorkingInScreenTransitions)
{
    // A press the area never hears the end of: the game is pressed (as through an area a transition
    // then covered) and the finger comes up off the area.
    const Vec2 offScreen{-50.0f, -50.0f};
    auto strayPressAndRelease = [&]
    {
        TouchArea::s_pressed = true;
        Press(offScreen);
        Release(offScreen);
    };

    strayPressAndRelease();
    EXPECT_TRUE(presses.empty()) << "without the setting the press stays";

    area->SetWorkInScreenTransition(true);
    strayPressAndRelease();
    EXPECT_EQ(presses, (Log{"UP"}));
    EXPECT_FALSE(TouchArea::s_pressed);
    EXPECT_FALSE(area->WorkInScreenTransition());

    presses.clear();
    strayPressAndRelease();
    EXPECT_TRUE(presses.empty()) << "the rescue happens once";
    EXPECT_TRUE(TouchArea::s_pressed);

    // A release the area hears itself is one UP, never a second one from the rescue.
    TouchArea::s_pressed = false;
    area->SetWorkInScreenTransition(true);
    Press({500.0f, 1000.0f});
    Release({500.0f, 1000.0f});
    EXPECT_EQ(presses, (Log{"DOWN", "UP"}));
    EXPECT_TRUE(area->WorkInScreenTransition());
}

TEST_F(TouchControls, JoystickReportsNothingInsideTheDeadZoneUntilItHasMoved)
{
    PXGameplayTest::Steered* steered = nullptr;
    Joystick(steered);
    Press({500.0f, 1000.0f});
    Move({540.0f, 1000.0f}); // 0.04 screen widths
    Move({500.0f, 1030.0f});
    EXPECT_EQ(steered->log, (Log{"start"}));
    EXPECT_TRUE(stick->ActiveSelf()) << "the graphic shows at the press";

    Move({560.0f, 1000.0f}); // beyond 0.05: moving from now on
    Move({520.0f, 1000.0f}); // back inside the dead zone: still reported
    Move({500.0f, 1000.0f});
    Release({500.0f, 1000.0f});
    EXPECT_EQ(steered->log, (Log{"start", "(0.06,0.00)", "(0.02,0.00)", "(0.00,0.00)", "stop"}));

    // A new press starts inside the dead zone again.
    steered->log.clear();
    Press({500.0f, 1000.0f});
    Move({530.0f, 1000.0f});
    EXPECT_EQ(steered->log, (Log{"start"}));
}

TEST_F(TouchControls, JoystickClampsToTheFollowDistanceAndDragsItsAnchorBehindTheFinger)
{
    struct Case
    {
        float followDistance, factor;
        Vec2 to;     // from a press at (100, 1000)
        Vec2 report; // what the steered object hears
        Vec2 anchor; // screen pixels afterwards
    };
    const Case cases[] = {
        {0.3f, 1.0f, {600.0f, 1000.0f}, {0.3f, 0.0f}, {300.0f, 1000.0f}},  // 0.5 right: anchor 0.3 behind
        {0.3f, 1.0f, {250.0f, 1000.0f}, {0.15f, 0.0f}, {100.0f, 1000.0f}}, // inside: anchor stays
        {0.3f, 2.0f, {100.0f, 1500.0f}, {0.0f, 0.6f}, {100.0f, 1200.0f}}, // the factor scales the report only
        {0.5f, 0.5f, {400.0f, 1400.0f}, {0.15f, 0.2f}, {100.0f, 1000.0f}}, // 0.5 long, at the limit: no drag
        {0.1f, 1.0f, {400.0f, 1400.0f}, {0.06f, 0.08f}, {340.0f, 1320.0f}},
    };
    PXGameplayTest::Steered* steered = nullptr;
    PXGameplay::VirtualJoystick& joystick = Joystick(steered);
    for (const Case& c : cases)
    {
        joystick.SetFollowDistance(c.followDistance);
        joystick.SetFactor(c.factor);
        steered->offsets.clear();
        Press({100.0f, 1000.0f});
        Move(c.to);
        ASSERT_EQ(steered->offsets.size(), 1u) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(steered->offsets[0].x, c.report.x, 1e-4f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(steered->offsets[0].y, c.report.y, 1e-4f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(joystick.Anchor().x, c.anchor.x, 1e-2f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(joystick.Anchor().y, c.anchor.y, 1e-2f) << c.to.x << "," << c.to.y;
        Release(c.to);
    }

    // The graphic follows the dragged anchor and hides at the release.
    joystick.SetFollowDistance(0.3f);
    Press({100.0f, 1000.0f});
    EXPECT_TRUE(stick->ActiveSelf());
    Move({600.0f, 1000.0f});
    const Engine::Vec3 expected =
        CanvasPositioningExtensions::ScreenToCanvasPosition(*canvas, {300.0f, 1000.0f, 0.0f});
    EXPECT_NEAR(stick->Transform().LocalPosition().x, expected.x, 1e-2f);
    EXPECT_NEAR(stick->Transform().LocalPosition().y, expected.y, 1e-2f);
    Release({600.0f, 1000.0f});
    EXPECT_FALSE(stick->ActiveSelf());
}

TEST_F(TouchControls, DisablingAPressedJoystickTellsTheSteeredObjectItStopped)
{
    PXGameplayTest::Steered* steered = nullptr;
    PXGameplay::VirtualJoystick& joystick = Joystick(steered);
    Press({500.0f, 1000.0f});
    Move({700.0f, 1000.0f});
    joystick.SetEnabled(false);
    EXPECT_EQ(steered->log, (Log{"start", "(0.20,0.00)", "stop"}));
    EXPECT_FALSE(joystick.MouseDown());
    EXPECT_FALSE(joystick.Moving());
    EXPECT_FALSE(stick->ActiveSelf());

    // Disabled, it hears nothing; disabling an idle joystick sends nothing.
    Release({700.0f, 1000.0f});
    Press({500.0f, 1000.0f});
    joystick.SetEnabled(true);
    joystick.SetEnabled(false);
    EXPECT_EQ(steered->log, (Log{"start", "(0.20,0.00)", "stop"}));
}

TEST_F(TouchControls, JoystickTakesItsOwnObjectsControllableAtItsFirstFrame)
{
    PXGameplayTest::Steered* own = nullptr;
    Joystick(own);
    auto& other = Engine::GameObject::Create("Other").AddComponent<PXGameplayTest::Steered>();

    // An object without a controllable drops one registered before its first frame.
    auto& bare = Engine::GameObject::Create("Bare").AddComponent<PXGameplay::VirtualJoystick>();
    bare.RegisterControllable(other);
    world.Step();
    Press({500.0f, 1000.0f});
    EXPECT_EQ(own->log, (Log{"start"}));
    EXPECT_TRUE(other.log.empty());
    EXPECT_FALSE(bare.MouseDown()) << "a press without a controllable is ignored";
    Release({500.0f, 1000.0f});

    // Registered after the first frame it sticks.
    bare.RegisterControllable(other);
    Press({500.0f, 1000.0f});
    EXPECT_EQ(other.log, (Log{"start"}));
}

TEST_F(TouchControls, JoystickOnFixedUpdateReportsOncePerPhysicsStep)
{
    PXGameplayTest::Steered* steered = nullptr;
    PXGameplay::VirtualJoystick& joystick = Joystick(steered);
    joystick.RegisterControllable(*steered, true);
    Press({500.0f, 1000.0f});
    Move({700.0f, 1000.0f});
    steered->offsets.clear();
    world.StepSeconds(0.2); // ten physics steps of 0.02 s in twelve frames
    EXPECT_EQ(steered->offsets.size(), 10u);
}

TEST_F(TouchControls, OffsetControlReportsUnlimitedOffsetsAndCanResetItsAnchor)
{
    auto& object = Engine::GameObject::Create("Player");
    auto& steered = object.AddComponent<PXGameplayTest::Steered>();
    auto& control = object.AddComponent<PXGameplay::OffsetControl>();
    control.RegisterControllable(static_cast<PXGameplay::IOffsetControllable&>(steered));
    control.SetFactor(2.0f);
    Press({100.0f, 1000.0f});
    Move({130.0f, 1000.0f}); // inside the dead zone
    Move({900.0f, 1000.0f}); // 0.8 screen widths: no limit
    control.ResetOffset();
    Move({950.0f, 1000.0f});
    Release({950.0f, 1000.0f});
    Move({100.0f, 1000.0f}); // released: nothing
    EXPECT_EQ(steered.log, (Log{"start", "(1.60,0.00)", "(0.10,0.00)", "stop"}));
}
} // namespace
