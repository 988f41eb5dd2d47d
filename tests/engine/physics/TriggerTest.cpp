/*
 * Checks which objects hear a trigger callback, in what order and at which moment. Overlaps that
 * begin or end through movement are reported by the next step, while an overlap ended by disabling
 * or destroying a collider is reported at once. The recorders append each callback to one shared
 * list, and Take empties it, so each comparison covers only what happened since the previous Take
 * and an empty result proves that nothing was repeated. In the expected pairs the object whose
 * collider was created first hears first, so the order of creation in a test matters.
 */
#include "PhysicsTestKit.h"

#include "engine/physics/CapsuleCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace PhysicsTestKit;
using Engine::Vec3;

namespace
{
class TriggerTest : public PhysicsTest
{
protected:
    // A trigger ball of radius 1 at the origin.
    Engine::SphereCollider& Trigger()
    {
        // Spawn puts a recorder on the object, so the trigger's own callbacks are in the list as
        // well as those of whatever touches it.
        auto& sphere = Spawn("trigger", Vec3{0.0f}).AddComponent<Engine::SphereCollider>();
        sphere.SetRadius(1.0f);
        sphere.SetIsTrigger(true);
        return sphere;
    }
};

// Destroys the other object from inside its enter callback.
class Destroyer : public Engine::Behaviour
{
protected:
    void OnTriggerEnter(Engine::Collider& other) override
    {
        // The name has to be read before the next line, which ends the life of the object that
        // other belongs to.
        Recorded().push_back("destroying " + other.GameObject().Name());
        Engine::Object::DestroyImmediate(&other.GameObject());
    }
};
} // namespace

TEST_F(TriggerTest, EnterOnceAndExitForAColliderMovedByItsTransform)
{
    // The mover: a collider alone, a kinematic body, a resting dynamic body, another trigger.
    struct Case
    {
        const char* kind;
        // Runs when the object already has its BoxCollider, which the trigger case looks up.
        std::function<void(Engine::GameObject&)> make;
    };
    const Case cases[] = {
        {"collider", [](Engine::GameObject&) {}},
        {"kinematic",
         [](Engine::GameObject& o) { o.AddComponent<Engine::Rigidbody>().SetIsKinematic(true); }},
        {"sleeping dynamic",
         [](Engine::GameObject& o)
         {
             auto& body = o.AddComponent<Engine::Rigidbody>();
             // Without gravity the body stays where it is put, and asleep it does not move by
             // itself, so the move of its Transform is all there is to notice.
             body.SetUseGravity(false);
             body.Sleep();
         }},
        {"trigger", [](Engine::GameObject& o) { o.GetComponent<Engine::BoxCollider>()->SetIsTrigger(true); }},
    };
    for (const Case& c : cases)
    {
        // Created before the box in each case, which puts its callback first in the pairs below.
        Engine::SphereCollider& trigger = Trigger();
        Engine::GameObject& box = Spawn("box", {5.0f, 0.0f, 0.0f});
        box.AddComponent<Engine::BoxCollider>();
        c.make(box);
        world.Step(3);
        EXPECT_EQ(Take(), Events{}) << c.kind;

        box.Transform().SetPosition({1.2f, 0.0f, 0.0f}); // its near face 0.7 from the centre
        EXPECT_EQ(Take(), Events{}) << c.kind;           // seen at the next step
        world.Step();
        EXPECT_EQ(Take(), (Events{"trigger.Enter(box)", "box.Enter(trigger)"})) << c.kind;
        world.Step(5);
        // The box now spans x from 0.5 and still covers y = 0, so its nearest point is 0.5 from
        // the centre, inside the radius of 1.
        box.Transform().SetPosition({1.0f, 0.3f, 0.0f}); // moving inside is no news
        world.Step(5);
        EXPECT_EQ(Take(), Events{}) << c.kind;

        box.Transform().SetPosition({1.6f, 0.0f, 0.0f}); // its near face 1.1 away: out
        world.Step();
        EXPECT_EQ(Take(), (Events{"trigger.Exit(box)", "box.Exit(trigger)"})) << c.kind;
        world.Step(3);
        EXPECT_EQ(Take(), Events{}) << c.kind;

        // The two are apart by now, so destroying them records no exit that the next case would
        // find.
        Engine::Object::DestroyImmediate(&box);
        Engine::Object::DestroyImmediate(&trigger.GameObject());
    }
}

TEST_F(TriggerTest, ABodyFallingThroughATriggerEntersAndLeaves)
{
    Trigger();
    Engine::GameObject& ball = Spawn("ball", {0.0f, 3.0f, 0.0f});
    ball.AddComponent<Engine::SphereCollider>().SetRadius(0.25f);
    ball.AddComponent<Engine::Rigidbody>();
    // The ball touches the trigger from y = 1.25 down to -1.25. It gets clear at about step 47, so
    // a noticeably shorter run would miss the exits.
    world.Step(50); // 1 s: falls about 4.9 m, through the trigger
    EXPECT_EQ(Take(), (Events{"trigger.Enter(ball)", "ball.Enter(trigger)", "trigger.Exit(ball)",
                              "ball.Exit(trigger)"}));
}

TEST_F(TriggerTest, ATriggerRidingAFallingBodyEntersAndLeavesWhatTheBodyFallsThrough)
{
    for (const bool onAChild : {false, true})
    {
        Engine::GameObject& target = Spawn("target", Vec3{0.0f});
        target.AddComponent<Engine::BoxCollider>();
        // With the trigger on a child, the parent gets no recorder: a body also hears the
        // callbacks of its parts, and that would add events to the list.
        Engine::GameObject& body = Spawn("body", {0.0f, 3.0f, 0.0f}, !onAChild);
        body.AddComponent<Engine::Rigidbody>();
        // Without a child the body itself takes the name rider, so one expected list serves both
        // rounds. The recorder reads the name when it is called, not when it is added.
        Engine::GameObject& rider = onAChild ? Spawn("rider", {0.0f, 3.0f, 0.0f}) : body;
        if (onAChild)
            rider.Transform().SetParent(&body.Transform(), true);
        else
            rider.SetName("rider");
        // Added after the Rigidbody, so the collider has to join a body that already exists, in
        // one round a body on its parent.
        auto& sphere = rider.AddComponent<Engine::SphereCollider>();
        sphere.SetRadius(0.25f);
        sphere.SetIsTrigger(true);
        world.Step(50); // 1 s: falls about 4.9 m, through the box
        EXPECT_EQ(Take(), (Events{"target.Enter(rider)", "rider.Enter(target)", "target.Exit(rider)",
                                  "rider.Exit(target)"}))
            << onAChild;
        // Takes the rider along when that is a child.
        Engine::Object::DestroyImmediate(&body);
        Engine::Object::DestroyImmediate(&target);
    }
}

TEST_F(TriggerTest, ADisabledTriggerReportsNothingAndEntersWhenEnabledWhileOverlapping)
{
    Engine::SphereCollider& trigger = Trigger();
    trigger.SetEnabled(false);
    Engine::GameObject& box = Spawn("box", {0.5f, 0.0f, 0.0f});
    box.AddComponent<Engine::BoxCollider>();
    world.Step(3);
    // Moves the box while it overlaps, since a moved collider is looked at anew and must still
    // find no enabled trigger.
    box.Transform().SetPosition({0.6f, 0.0f, 0.0f});
    world.Step(3);
    EXPECT_EQ(Take(), Events{});

    trigger.SetEnabled(true);
    // Enabling reports nothing by itself; the overlap is found by the step that follows.
    EXPECT_EQ(Take(), Events{});
    world.Step();
    EXPECT_EQ(Take(), (Events{"trigger.Enter(box)", "box.Enter(trigger)"}));
    world.Step(3);
    EXPECT_EQ(Take(), Events{});

    // Switched off while overlapping: the exit comes at once, and nothing more after.
    trigger.SetEnabled(false);
    EXPECT_EQ(Take(), (Events{"trigger.Exit(box)", "box.Exit(trigger)"}));
    world.Step(3);
    EXPECT_EQ(Take(), Events{});
}

TEST_F(TriggerTest, AColliderInsideATriggerThatGoesAwayReportsItsExit)
{
    struct Case
    {
        const char* how;
        // Leaves the box unusable as a collider by one of four routes. Two of them keep the object
        // and its recorder active, and only then is there somebody on the box's side to tell.
        std::function<void(Engine::GameObject&)> remove;
        bool boxHearsIt; // an object switched off or destroyed hears nothing itself
    };
    const Case cases[] = {
        {"collider disabled",
         [](Engine::GameObject& o) { o.GetComponent<Engine::BoxCollider>()->SetEnabled(false); }, true},
        {"object deactivated", [](Engine::GameObject& o) { o.SetActive(false); }, false},
        {"collider destroyed",
         [](Engine::GameObject& o)
         { Engine::Object::DestroyImmediate(o.GetComponent<Engine::BoxCollider>()); },
         true},
        {"object destroyed", [](Engine::GameObject& o) { Engine::Object::DestroyImmediate(&o); }, false},
    };
    for (const Case& c : cases)
    {
        Engine::SphereCollider& trigger = Trigger();
        // The recorder after the collider, so it is still enabled when the collider leaves.
        Engine::GameObject& box = Spawn("box", {0.5f, 0.0f, 0.0f}, false);
        box.AddComponent<Engine::BoxCollider>();
        box.AddComponent<TriggerRecorder>();
        world.Step();
        EXPECT_EQ(Take(), (Events{"trigger.Enter(box)", "box.Enter(trigger)"})) << c.how;

        // No step follows before the events are read, so the exit has to be sent during the
        // removal, while the box's name can still be read.
        c.remove(box);
        Events expected{"trigger.Exit(box)"};
        if (c.boxHearsIt)
            expected.push_back("box.Exit(trigger)");
        EXPECT_EQ(Take(), expected) << c.how;
        world.Step(3);
        EXPECT_EQ(Take(), Events{}) << c.how;
        Engine::Object::DestroyImmediate(&trigger.GameObject());
        // After that case the reference to the box is dead; in the others the object still exists
        // and would overlap the next case's trigger.
        if (c.how != std::string("object destroyed"))
            Engine::Object::DestroyImmediate(&box);
    }
}

TEST_F(TriggerTest, DestroyingAtTheEndOfTheFrameReportsTheExitThen)
{
    Trigger();
    Engine::GameObject& box = Spawn("box", {0.5f, 0.0f, 0.0f});
    box.AddComponent<Engine::BoxCollider>();
    world.Step();
    // Drops the two Enter events, leaving only the exit to compare.
    Take();
    // Unlike DestroyImmediate, this leaves the box in place until the end of the frame, so the
    // exit is looked for after a step.
    Engine::Object::Destroy(&box);
    world.Step();
    EXPECT_EQ(Take(), Events{"trigger.Exit(box)"}); // the box, being destroyed, hears nothing
    world.Step(2);
    EXPECT_EQ(Take(), Events{});
}

TEST_F(TriggerTest, ACallbackMayDestroyTheOtherObject)
{
    Engine::GameObject& saw = Spawn("saw", Vec3{0.0f});
    auto& sphere = saw.AddComponent<Engine::SphereCollider>();
    sphere.SetIsTrigger(true);
    // Added after the recorder from Spawn, so the saw has two listeners, and the one that destroys
    // must not disturb the other.
    saw.AddComponent<Destroyer>();
    for (int i = 0; i < 3; ++i)
    {
        // The rings stand at x = 0, 0.2 and 0.4, all touching the saw at the same step. They
        // overlap each other too, but none of them is a trigger, so that reports nothing.
        Engine::GameObject& ring = Spawn("ring" + std::to_string(i), {0.2f * i, 0.0f, 0.0f});
        ring.AddComponent<Engine::BoxCollider>();
    }
    world.Step();
    // Each ring goes inside the callback: the trigger hears its exit at once, the other rings still
    // get their turn, and a ring that is gone receives nothing.
    const Events events = Take();
    int destroyed = 0;
    // Counts the entries that begin with this text: rfind with position 0 matches only at the
    // start, and the comparison adds 1 or 0.
    for (const std::string& e : events)
        destroyed += e.rfind("destroying ", 0) == 0;
    EXPECT_EQ(destroyed, 3);
    // Exactly one: the exit sent during the destruction must be neither lost nor repeated when the
    // step goes on.
    EXPECT_EQ(std::count(events.begin(), events.end(), "saw.Exit(ring0)"), 1);
    world.Step(2);
    EXPECT_EQ(Take(), Events{});
}

TEST_F(TriggerTest, APartOfACompoundBodyIsNamedAndItsBodyHearsToo)
{
    Engine::GameObject& stump = Spawn("stump", {0.0f, 0.0f, 5.0f});
    // The stump has a body but no collider of its own; the boxes on its children become the body's
    // parts.
    auto& body = stump.AddComponent<Engine::Rigidbody>();
    body.SetIsKinematic(true);
    for (float x : {-2.0f, 2.0f})
    {
        Engine::GameObject& ring = Engine::GameObject::Create(x < 0 ? "left" : "right", &stump.Transform());
        ring.Transform().SetLocalPosition({x, 0.0f, 0.0f});
        ring.AddComponent<Engine::BoxCollider>();
        ring.AddComponent<TriggerRecorder>();
    }
    world.Step();
    // Slide the body so its right part (at x = 2) meets a trigger there.
    Engine::GameObject& trigger = Spawn("trigger", {2.0f, 0.0f, 0.0f});
    auto& sphere = trigger.AddComponent<Engine::SphereCollider>();
    sphere.SetIsTrigger(true);
    // The right box now spans z from 0.3 to 1.3 and reaches into the trigger's radius of 0.5. The
    // left one stays about 4 units to the side and hears nothing.
    stump.Transform().SetPosition({0.0f, 0.0f, 0.8f});
    // The trigger is told of the right part, whose collider touches it, and not of the stump,
    // although both of them hear the callback.
    world.Step();
    // In creation order of the colliders: the right part, then the trigger.
    EXPECT_EQ(Take(), (Events{"right.Enter(trigger)", "stump.Enter(trigger)", "trigger.Enter(right)"}));
}

TEST_F(TriggerTest, CollidersOfOneObjectDoNotTriggerEachOther)
{
    Engine::GameObject& both = Spawn("both", Vec3{0.0f});
    both.AddComponent<Engine::BoxCollider>();
    // The ball lies inside the box, so only their sharing one object keeps them silent.
    both.AddComponent<Engine::SphereCollider>().SetIsTrigger(true);
    world.Step(2);
    EXPECT_EQ(Take(), Events{});
}

TEST_F(TriggerTest, ScaleAndCentreChangeWhatTouches)
{
    // A trigger ball of radius 0.5 against a unit box whose near face is 1 away: apart until the
    // trigger grows (by its largest axis) or its centre moves.
    struct Case
    {
        const char* change;
        std::function<void(Engine::SphereCollider&)> apply;
    };
    // The reach towards the box must pass 1. The cases give 0.5 * 2.5 = 1.25, then 1.2, then 0.8 +
    // 0.5 = 1.3, and 0.5 * 3 = 1.5.
    const Case cases[] = {
        {"scaled on z",
         [](Engine::SphereCollider& s) {
             // The box lies along x, where the scale stays 1, so the two touch only because the
             // largest axis sets the radius for all directions.
             s.Transform().SetLocalScale({1.0f, 1.0f, 2.5f});
         }},
        {"radius", [](Engine::SphereCollider& s) { s.SetRadius(1.2f); }},
        {"centre",
         [](Engine::SphereCollider& s) {
             s.SetCenter({0.8f, 0.0f, 0.0f});
         }},
        {"parent scaled",
         [](Engine::SphereCollider& s)
         {
             Engine::GameObject& parent = Spawn("parent", Vec3{0.0f}, false);
             parent.Transform().SetLocalScale(Vec3(3.0f));
             // With false the trigger keeps its local scale of 1 and so takes on the parent's 3.
             // Keeping its world size would leave the two apart.
             s.Transform().SetParent(&parent.Transform(), false);
         }},
    };
    for (const Case& c : cases)
    {
        auto& trigger = Spawn("trigger", Vec3{0.0f}).AddComponent<Engine::SphereCollider>();
        trigger.SetIsTrigger(true);
        Engine::GameObject& box = Spawn("box", {1.5f, 0.0f, 0.0f});
        box.AddComponent<Engine::BoxCollider>();
        world.Step(2);
        EXPECT_EQ(Take(), Events{}) << c.change;
        c.apply(trigger);
        world.Step();
        EXPECT_EQ(Take(), (Events{"trigger.Enter(box)", "box.Enter(trigger)"})) << c.change;
        // The root is the parent in the last case and the trigger itself in the others, so this
        // removes whatever the case added.
        Engine::Object::DestroyImmediate(&trigger.Transform().Root().GameObject());
        Engine::Object::DestroyImmediate(&box);
        // The pair still overlapped when the trigger was destroyed, so the box's exit is thrown
        // away before the next case.
        Take();
    }
}

TEST_F(TriggerTest, CapsulesTouchAlongTheirAxis)
{
    auto& capsule = Spawn("capsule", Vec3{0.0f}).AddComponent<Engine::CapsuleCollider>();
    capsule.SetIsTrigger(true);
    capsule.SetRadius(0.25f);
    capsule.SetHeight(4.0f); // reaches y = +-2
    capsule.SetDirection(Engine::CapsuleCollider::Y_AXIS);
    // The ball's lowest point is at y = 1.9, just below the capsule's end at 2, so the two overlap
    // by 0.1 along the axis.
    Engine::GameObject& ball = Spawn("ball", {0.0f, 2.2f, 0.0f});
    ball.AddComponent<Engine::SphereCollider>().SetRadius(0.3f);
    world.Step();
    EXPECT_EQ(Take(), (Events{"capsule.Enter(ball)", "ball.Enter(capsule)"}));
    // Lying along x the capsule rises only to its radius, 0.25, far below the ball. Nothing has
    // moved, so the step must react to the changed shape alone.
    capsule.SetDirection(Engine::CapsuleCollider::X_AXIS);
    world.Step();
    EXPECT_EQ(Take(), (Events{"capsule.Exit(ball)", "ball.Exit(capsule)"}));
}
