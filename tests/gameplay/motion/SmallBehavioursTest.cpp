/*
 * Runs small gameplay components inside a test world, where each step advances a clock of known
 * frame length, and then reads back what they did to cameras, time, events, interface elements or
 * the pointer. Most of the setups are built in code; the event propagator is loaded from a prefab
 * written by the test, so that its text wiring is covered too. Time scale and pointer visibility
 * are reached through static calls, so the tests that use them set or restore them explicitly.
 */
#include "engine/assets/AssetTestKit.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistration.h"
#include "engine/input/Cursor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "gameplay/motion/CameraAutoFit.h"
#include "gameplay/motion/CanvasPositioningExtensions.h"
#include "gameplay/motion/EventPropagator.h"
#include "gameplay/motion/ExecuteOnTrigger.h"
#include "gameplay/motion/ExecuteOnTrigger2D.h"
#include "gameplay/motion/FrameCounterWidget.h"
#include "gameplay/motion/HideCursor.h"
#include "gameplay/motion/KillMePlease.h"
#include "gameplay/motion/MotionTypes.h"
#include "gameplay/motion/TimeStopper.h"
#include "gameplay/motion/UIFollowWorldSpaceObject.h"
#include "user_interface/ScreenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace MotionTest
{
// Hears what an event propagator forwards.
class Listener : public Engine::Behaviour
{
    ENGINE_TYPE(MotionTest::Listener, Engine::Behaviour)

public:
    // Keeps the order of the calls, which the test compares along with the names.
    std::vector<std::string> heard;
    void Hear(std::string name) { heard.push_back(std::move(name)); }
    // Makes Hear callable by its name, which is how the prefab's wiring refers to it.
    ENGINE_METHODS(Hear)
};
} // namespace MotionTest

namespace
{
using Engine::Vec3;

// The prefab names its component types as text, so they have to be registered before it is loaded
// and copied.
void RegisterTypes()
{
    PXGameplay::RegisterMotionTypes();
    Engine::RegisterType<MotionTest::Listener>();
}

// Searching backwards from position 0 can match only at the start, so this is a prefix check. The
// number is then read after the five characters of the prefix.
float FpsShown(const Engine::Text& text)
{
    const std::string& shown = text.GetText();
    EXPECT_EQ(shown.rfind("FPS: ", 0), 0u) << shown;
    return std::strtof(shown.c_str() + 5, nullptr);
}
} // namespace

TEST(CameraAutoFit, LetterboxesToTheGamesAspect)
{
    struct Case
    {
        Engine::Vec2 screen;
        Engine::Rect expected;
    };
    // The share of the screen height that is used when the screen is narrower than the target:
    // about 0.8228, which leaves a bar of about 0.0886 at the top and at the bottom.
    const float narrow = (1080.0f / 2340.0f) / PXGameplay::CameraAutoFit::TARGET_ASPECT;
    // The reverse case, a screen slightly wider than the target: about 0.99728 of the width is
    // used, with a bar of about 0.00136 on each side.
    const float wide = 1.0f / ((1080.0f / 1920.0f) / PXGameplay::CameraAutoFit::TARGET_ASPECT);
    for (const Case& c : {Case{{1080.0f, 1920.0f}, {(1.0f - wide) / 2.0f, 0.0f, wide, 1.0f}},
                          Case{{1080.0f, 2340.0f}, {0.0f, (1.0f - narrow) / 2.0f, 1.0f, narrow}}})
    {
        // The screen size is fixed when a world is made, so each case needs a world of its own.
        Engine::Testing::World world(1.0 / 60.0, c.screen);
        Engine::GameObject& object = Engine::GameObject::Create("camera");
        Engine::Camera& camera = object.AddComponent<Engine::Camera>();
        object.AddComponent<PXGameplay::CameraAutoFit>();
        world.Step();
        const Engine::Rect rect = camera.Rect();
        EXPECT_NEAR(rect.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(rect.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(rect.width, c.expected.width, 1e-6f);
        EXPECT_NEAR(rect.height, c.expected.height, 1e-6f);
    }
    // The expected rectangles above are calculated from TARGET_ASPECT and would follow any change
    // to it. These two lines tie the constant itself to known numbers.
    EXPECT_NEAR(1.0f / ((1080.0f / 1920.0f) / PXGameplay::CameraAutoFit::TARGET_ASPECT), 0.99728f, 1e-5f);
    EXPECT_NEAR((1080.0f / 2340.0f) / PXGameplay::CameraAutoFit::TARGET_ASPECT, 0.8228f, 1e-4f);
}

TEST(KillMePlease, DestroysAfterItsTimeFromCreationOrFromTheFirstFrame)
{
    Engine::Testing::World world(0.5);
    Engine::GameObject& early = Engine::GameObject::Create("early");
    early.AddComponent<PXGameplay::KillMePlease>().SetKillTime(1.0f); // counted from now
    Engine::GameObject& late = Engine::GameObject::Create("late");
    // Switched off before the component is added, so that both settings are in place by the time
    // the object first becomes active.
    late.SetActive(false);
    PXGameplay::KillMePlease& lateKiller = late.AddComponent<PXGameplay::KillMePlease>();
    lateKiller.SetOnAwake(false);
    lateKiller.SetKillTime(2.0f);
    late.SetActive(true);
    // References that test false once their object is destroyed; early and late themselves must
    // not be used after that.
    const Engine::Ref<Engine::GameObject> earlyRef(early), lateRef(late);

    world.Step(); // t = 0.5: the late one's first frame
    world.Step(); // t = 1.0
    EXPECT_FALSE(earlyRef);
    EXPECT_TRUE(lateRef);
    // The late object would be gone by now if its 2 seconds had been counted from t = 0 instead of
    // from its first frame at 0.5.
    world.Step(2); // t = 2.0
    EXPECT_TRUE(lateRef);
    world.Step(); // t = 2.5: 2 s after its first frame
    EXPECT_FALSE(lateRef);
}

// Each stopper remembers the scale it finds and sets 0: the first remembers 0.75 and the second 0.
// Destroyed in reverse order they put back 0 and then 0.75; in creation order 0.75 comes back
// first and is then overwritten with 0.
TEST(TimeStopper, RestoresWhatItFoundSoTheOrderOfDestructionMatters)
{
    for (bool creationOrder : {true, false})
    {
        Engine::Testing::World world;
        // Set again on each pass, because the first pass ends with a scale of 0.
        Engine::Time::SetTimeScale(0.75f);
        Engine::GameObject& first = Engine::GameObject::Create("first");
        first.AddComponent<TimeStopper>();
        EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
        Engine::GameObject& second = Engine::GameObject::Create("second");
        second.AddComponent<TimeStopper>();
        Engine::Object::DestroyImmediate(creationOrder ? &first : &second);
        Engine::Object::DestroyImmediate(creationOrder ? &second : &first);
        // In creation order the second puts back the 0 the first had set.
        EXPECT_EQ(Engine::Time::TimeScale(), creationOrder ? 0.0f : 0.75f);
    }
}

TEST(EventPropagator, ForwardsTheNameToWiredHandlersAndListeners)
{
    RegisterTypes();
    AssetTestKit::AssetFolder assets;
    // Two handlers wired to the same listener. The first has no text of its own and receives the
    // propagated name, while the second has a fixed string that is passed instead, which is why
    // Jump is heard as own there.
    assets.Resource("Prefabs/Propagating.prefab.json", R"({
        "name": "Root",
        "components": [
            {"type": "EventPropagator", "m_event": [
                {"target": {"ref": "Ear:MotionTest::Listener"}, "method": "Hear"},
                {"target": {"ref": "Ear:MotionTest::Listener"}, "method": "Hear", "string": "own"}]}],
        "children": [{"name": "Ear", "components": [{"type": "MotionTest::Listener"}]}]
    })");
    // The world is given the folder's path, so that Load can find the prefab by its resource name,
    // without the file ending.
    Engine::Testing::World world(1.0 / 60.0, {720.0f, 1280.0f}, assets.Path());
    const Engine::Ref<Engine::GameObject> prefab =
        Engine::Resources::Load<Engine::GameObject>("Prefabs/Propagating");
    ASSERT_TRUE(prefab);
    Engine::GameObject& copy = Engine::Instantiate(*prefab);
    EventPropagator* propagator = copy.GetComponent<EventPropagator>();
    ASSERT_NE(propagator, nullptr);
    std::vector<std::string> inCode;
    propagator->GetEvent().AddListener({&inCode, [&](std::string name) { inCode.push_back(name); }});

    // As an animation event calls it: by name, with a text argument.
    Engine::MethodArgument argument;
    argument.kind = Engine::MethodArgument::Kind::String;
    argument.stringValue = "Jump";
    // Asserted, because a method name that is not found would leave both lists empty and hide the
    // real cause of the failures below.
    ASSERT_TRUE(propagator->Invoke("PropagateEvent", argument));

    // The copy's wiring points at the copy's listener.
    const MotionTest::Listener* ear =
        copy.Transform().GetChild(0).GameObject().GetComponent<MotionTest::Listener>();
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"Jump", "own"}));
    EXPECT_EQ(inCode, (std::vector<std::string>{"Jump"}));
}

TEST(ExecuteOnTrigger, RaisesItsEventWithTheColliderThatEnters)
{
    Engine::Testing::World world(0.02);
    Engine::GameObject& zone = Engine::GameObject::Create("zone");
    zone.AddComponent<Engine::SphereCollider>().SetIsTrigger(true);
    PXGameplay::ExecuteOnTrigger& trigger = zone.AddComponent<PXGameplay::ExecuteOnTrigger>();
    std::vector<Engine::Collider*> entered;
    trigger.Events().AddListener({&entered, [&](Engine::Collider& other) { entered.push_back(&other); }});

    Engine::GameObject& box = Engine::GameObject::Create("box");
    box.Transform().SetPosition({5.0f, 0.0f, 0.0f});
    Engine::BoxCollider& collider = box.AddComponent<Engine::BoxCollider>();
    // At a distance of 5 the box is well clear of the zone, which shows that merely existing
    // raises nothing.
    world.Step(2);
    EXPECT_TRUE(entered.empty());
    box.Transform().SetPosition({0.2f, 0.0f, 0.0f});
    // Two steps again: the box enters and then stays inside, and the single expected entry shows
    // that staying does not raise the event a second time.
    world.Step(2);
    EXPECT_EQ(entered, (std::vector<Engine::Collider*>{&collider}));

    Engine::GameObject& area = Engine::GameObject::Create("area");
    Engine::CircleCollider2D& circle = area.AddComponent<Engine::CircleCollider2D>();
    circle.SetIsTrigger(true);
    PXGameplay::ExecuteOnTrigger2D& trigger2D = area.AddComponent<PXGameplay::ExecuteOnTrigger2D>();
    std::vector<Engine::Collider2D*> entered2D;
    trigger2D.Events().AddListener(
        {&entered2D, [&](Engine::Collider2D& other) { entered2D.push_back(&other); }});
    Engine::GameObject& dot = Engine::GameObject::Create("dot");
    // Placed inside the area before it has a collider. An overlap that exists from the start
    // therefore counts as entering too.
    dot.Transform().SetPosition({0.3f, 0.0f, 0.0f});
    Engine::CircleCollider2D& dotCollider = dot.AddComponent<Engine::CircleCollider2D>();
    world.Step(2);
    EXPECT_EQ(entered2D, (std::vector<Engine::Collider2D*>{&dotCollider}));
}

TEST(UIFollowWorldSpaceObject, KeepsOverItsTargetOrStaysWhereItWasPlaced)
{
    Engine::Testing::World world;
    Engine::GameObject& camera = Engine::GameObject::Create("camera");
    camera.AddComponent<Engine::Camera>();
    Engine::GameObject& ui =
        Engine::GameObject::Create("canvas", nullptr, Engine::GameObject::TransformKind::Rect);
    Engine::Canvas& canvas = ui.AddComponent<Engine::Canvas>();
    // The markers below are given no canvas, so this one has to be set before they first look for
    // it in the world step.
    PXUserInterface::ScreenManager::Instance()->SetRootCanvas(&canvas);
    Engine::Transform& target = Engine::GameObject::Create("target").Transform();
    target.SetPosition({1.0f, 1.0f, 10.0f});

    // Builds a marker under the canvas with a fixed offset; only the follow flag differs between
    // the two, so a difference in their later positions comes from that flag.
    const auto follower = [&](bool follow)
    {
        Engine::GameObject& marker =
            Engine::GameObject::Create("marker", &ui.Transform(), Engine::GameObject::TransformKind::Rect);
        UIFollowWorldSpaceObject& f = marker.AddComponent<UIFollowWorldSpaceObject>();
        f.SetTarget(&target); // no canvas set: the screen manager's
        f.SetFollow(follow);
        f.SetOffset({10.0f, -5.0f});
        return &marker.Transform();
    };
    Engine::Transform* following = follower(true);
    Engine::Transform* placedOnce = follower(false);
    world.Step();
    // The expected position comes from the canvas helper itself, so this test covers the tracking
    // and the offset but not the projection.
    const Vec3 expected = CanvasPositioningExtensions::WorldToCanvasPosition(canvas, target.Position());
    // The target lies to the right of the camera's axis. Without this check a projection stuck at
    // zero could satisfy the comparisons below.
    EXPECT_GT(expected.x, 0.0f);
    EXPECT_EQ(following->LocalPosition(), Vec3(expected.x + 10.0f, expected.y - 5.0f, 0.0f));
    // A marker that does not follow is still placed over its target once, in its first frame.
    EXPECT_EQ(placedOnce->LocalPosition(), following->LocalPosition());

    target.SetPosition({-2.0f, 0.0f, 10.0f});
    world.Step();
    const Vec3 moved = CanvasPositioningExtensions::WorldToCanvasPosition(canvas, target.Position());
    EXPECT_EQ(following->LocalPosition(), Vec3(moved.x + 10.0f, moved.y - 5.0f, 0.0f));
    // Still at the first position plus the offset, although the target has moved.
    EXPECT_EQ(placedOnce->LocalPosition(), Vec3(expected.x + 10.0f, expected.y - 5.0f, 0.0f));
}

TEST(FrameCounterWidget, AveragesTheLastThirtyFrameRates)
{
    Engine::Testing::World world(1.0 / 60.0);
    Engine::GameObject& object =
        Engine::GameObject::Create("fps", nullptr, Engine::GameObject::TransformKind::Rect);
    const Engine::Text& text = object.AddComponent<Engine::Text>();
    object.AddComponent<FrameCounterWidget>();
    // More frames than the window holds, so that whatever the first frames measured has dropped
    // out. The same applies to the 40 steps at 10 fps below.
    world.Step(40);
    EXPECT_NEAR(FpsShown(text), 60.0f, 0.1f); // frames of 16 or 17 whole milliseconds

    world.Clock().SetFrameDelta(0.1);
    world.Step(40);
    EXPECT_EQ(text.GetText(), "FPS: 10");
    world.Clock().SetFrameDelta(0.02);
    // 29 new samples of 50 and one old one of 10 average (1450 + 10) / 30, about 48.7; the next
    // step pushes the old one out.
    world.Step(29);
    EXPECT_NE(text.GetText(), "FPS: 50"); // one 10 fps sample is still in the window
    world.Step();
    EXPECT_EQ(text.GetText(), "FPS: 50");
}

TEST(FrameCounterWidget, FramesInTheSameMillisecondCountTowardsTheNextSample)
{
    Engine::Testing::World world(0.02);
    Engine::GameObject& object =
        Engine::GameObject::Create("fps", nullptr, Engine::GameObject::TransformKind::Rect);
    const Engine::Text& text = object.AddComponent<Engine::Text>();
    object.AddComponent<FrameCounterWidget>();
    world.Step(30);
    EXPECT_EQ(text.GetText(), "FPS: 50");
    // Two frames 0.2 ms apart, then a normal one: three frames over 20.4 ms, never a division by 0.
    world.Clock().SetFrameDelta(0.0002);
    world.Step(2);
    world.Clock().SetFrameDelta(0.02);
    world.Step();
    const float shown = FpsShown(text);
    EXPECT_TRUE(std::isfinite(shown));
    // The three frames together make one sample of about 147 fps, and (29 * 50 + 147) / 30 is
    // about 53. Dropping the short frames would leave 50.
    EXPECT_GT(shown, 50.0f);
    // Counting each short frame as a sample of 5000 fps would push the average to about 380.
    EXPECT_LT(shown, 55.0f);
}

TEST(HideCursor, HidesThePointerEveryFrame)
{
    Engine::Testing::World world;
    Engine::GameObject::Create("hider").AddComponent<PXGameplay::HideCursor>();
    // Adding the component hides nothing yet; that takes a frame.
    EXPECT_TRUE(Engine::Cursor::Visible());
    world.Step();
    EXPECT_FALSE(Engine::Cursor::Visible());
    // Stands for other code that shows the pointer again. Hiding it only once at the start would
    // fail the check after the next step.
    Engine::Cursor::SetVisible(true);
    world.Step();
    EXPECT_FALSE(Engine::Cursor::Visible());
    Engine::Cursor::SetVisible(true); // the process's pointer is shown again for later tests
}
