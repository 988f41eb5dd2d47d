/*
 * Steps rigid bodies through whole fixed steps of 0.02 s and compares their velocity, pose and
 * sleep state with values worked out from the motion formulas. The fixture gives each test a new
 * world; Floor and Body fill it, and the test then changes a body either through the body itself
 * or through its Transform. A step joins the two sides: it takes a moved Transform into the body,
 * simulates, and writes the pose back. Velocity and sleep changes show at once, while poses wait
 * for a step, so the order of change, step and check matters.
 */
#include "PhysicsTestKit.h"

#include "engine/core/Application.h"
#include "engine/math/Math.h"
#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace PhysicsTestKit;
using Engine::Vec3;

namespace
{
// Must stay equal to the step length PhysicsTest gives its world, since the expected speeds and
// distances are computed from it and Step() is taken as one such step.
constexpr float DT = 0.02f;
// Compared with the world's gravity by exact equality in the first test, so it must be the same
// float, not merely a close one.
constexpr float G = 9.81f;

// Adds builders whose objects carry no recorder, so a test that reads events sees those of objects
// it spawned itself.
class RigidbodyTest : public PhysicsTest
{
protected:
    // A static floor whose top face is y = 0.
    Engine::GameObject& Floor()
    {
        // A box one unit high centred at y = -0.5 spans -1 to 0, which puts the top face at 0.
        // Without a Rigidbody it neither falls nor counts as a body.
        Engine::GameObject& floor = Spawn("floor", {0.0f, -0.5f, 0.0f}, false);
        floor.AddComponent<Engine::BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
        return floor;
    }

    // Builds a body whose box keeps the collider's default size, a unit cube, so it rests with its
    // centre 0.5 above whatever carries it. The reference is good only while the GameObject lives.
    Engine::Rigidbody& Body(const std::string& name, Vec3 position, bool withBox = true)
    {
        Engine::GameObject& object = Spawn(name, position, false);
        if (withBox)
            object.AddComponent<Engine::BoxCollider>();
        return object.AddComponent<Engine::Rigidbody>();
    }
};
} // namespace

TEST_F(RigidbodyTest, TheWorldIsTheApplicationsFromStartUpAndTheFirstColliderJoinsIt)
{
    // Taken before the test creates an object, so the later comparison shows that the first
    // collider joined this world and did not start a second one.
    Engine::Physics* atStart = Engine::Physics::Current();
    ASSERT_NE(atStart, nullptr);
    EXPECT_EQ(Engine::Application::GetSystem<Engine::Physics>(), atStart);
    EXPECT_EQ(atStart->Gravity(), Vec3(0.0f, -G, 0.0f));
    Engine::GameObject& plain = Spawn("plain", Vec3{0.0f});
    // An object with neither collider nor body goes through steps without being counted.
    world.Step(2);
    EXPECT_EQ(atStart->BodyCount(), 0);

    plain.AddComponent<Engine::SphereCollider>();
    plain.AddComponent<Engine::Rigidbody>();
    EXPECT_EQ(Engine::Physics::Current(), atStart);
    EXPECT_EQ(atStart->BodyCount(), 1);
    EXPECT_EQ(atStart->Gravity(), Vec3(0.0f, -G, 0.0f));
}

TEST_F(RigidbodyTest, FallsByExactlyOneFixedStepPerStepAndWritesItsPoseBack)
{
    Engine::Rigidbody& body = Body("body", {0.0f, 10.0f, 0.0f});
    for (int n = 1; n <= 5; ++n)
    {
        world.Step();
        // Semi-implicit Euler: the velocity changes first, then moves the body.
        EXPECT_NEAR(body.Velocity().y, -G * DT * n, 1e-4f) << n;
        // Step k moves the body by G * DT * DT * k, so n steps add up to n * (n + 1) / 2 such
        // pieces. For n = 5 that is 15 * 0.003924 = 0.05886, leaving y near 9.941.
        const float fallen = G * DT * DT * n * (n + 1) / 2.0f;
        EXPECT_NEAR(body.Transform().Position().y, 10.0f - fallen, 1e-4f) << n;
        // Exact on purpose: after a step both sides must report the same pose, not two close ones.
        EXPECT_EQ(body.Transform().Position(), body.Position());
    }
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformThenSwitchedToDynamicMovesAlongTheImpulseAndFalls)
{
    Engine::Rigidbody& body = Body("body", {0.0f, 5.0f, 0.0f});
    body.SetIsKinematic(true);
    body.SetMass(2.0f);
    world.Step(5);
    EXPECT_EQ(body.Transform().Position(), Vec3(0.0f, 5.0f, 0.0f)); // no gravity while kinematic

    // Moves the Transform alone; the body must pick this up in the next step, and that step must
    // not write a rounded position back, hence the exact comparison below.
    body.Transform().SetPosition({1.0f, 5.0f, 0.0f});
    world.Step();
    EXPECT_NEAR(glm::length(body.Position() - Vec3(1.0f, 5.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_EQ(body.Transform().Position(), Vec3(1.0f, 5.0f, 0.0f));

    body.SetIsKinematic(false);
    // Covering 1 unit in one step amounts to 50 m/s. The velocity of 1 expected here, 2 / 2, shows
    // that none of that is left over once the body turns dynamic.
    body.AddForce({2.0f, 0.0f, 0.0f}, Engine::ForceMode::Impulse);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f); // impulse / mass, at once
    world.Step(10);
    const Vec3 at = body.Transform().Position();
    EXPECT_NEAR(at.x, 1.0f + 1.0f * 10 * DT, 1e-3f);
    // 55 is 10 * 11 / 2, the sum of the step numbers, so the drop is about 0.216. The fall starts
    // at the switch to dynamic; the kinematic steps before it add nothing.
    EXPECT_NEAR(at.y, 5.0f - G * DT * DT * 55.0f, 1e-3f);
    EXPECT_NEAR(at.z, 0.0f, 1e-5f);
    EXPECT_LT(body.Velocity().y, -1.5f);
}

TEST_F(RigidbodyTest, ForceModesChangeTheVelocityByTheirOwnRules)
{
    struct Case
    {
        Engine::ForceMode mode;
        float expected; // x velocity after one step, for (4, 0, 0) on a body of mass 2
    };
    // Force and Impulse divide by the mass, Force and Acceleration multiply by the step length.
    // The results are 0.04, 0.08, 2 and 4, far enough apart that mixing up two modes fails the
    // test.
    const Case cases[] = {
        {Engine::ForceMode::Force, 4.0f / 2.0f * DT},
        {Engine::ForceMode::Acceleration, 4.0f * DT},
        {Engine::ForceMode::Impulse, 4.0f / 2.0f},
        {Engine::ForceMode::VelocityChange, 4.0f},
    };
    for (const Case& c : cases)
    {
        Engine::Rigidbody& body = Body("body", Vec3{0.0f});
        body.SetMass(2.0f);
        body.SetUseGravity(false);
        body.AddForce({4.0f, 0.0f, 0.0f}, c.mode);
        world.Step();
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // Were a Force kept for this step too, the velocity would reach 0.08 where 0.04 is
        // expected.
        world.Step(); // a force lasts one step only
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // The next case puts its box in the same place, and two overlapping boxes would push each
        // other and spoil the velocity.
        Engine::Object::DestroyImmediate(&body.GameObject());
    }
}

TEST_F(RigidbodyTest, TorqueTurnsTheBody)
{
    Engine::Rigidbody& body = Body("body", Vec3{0.0f});
    body.SetUseGravity(false);
    // Drag would slow the spin over the ten steps, and both the speed and the angle below assume
    // it stays at 3 rad/s.
    body.SetAngularDrag(0.0f);
    // VelocityChange leaves the inertia out, so the 3 becomes the angular velocity directly.
    body.AddTorque({0.0f, 3.0f, 0.0f}, Engine::ForceMode::VelocityChange);
    world.Step(10);
    EXPECT_NEAR(body.AngularVelocity().y, 3.0f, 1e-4f);
    // Turned about +y by 3 rad/s for 0.2 s.
    EXPECT_NEAR(body.Transform().EulerAngles().y, glm::degrees(0.6f), 0.05f);
}

TEST_F(RigidbodyTest, DragDividesTheVelocityEachStep)
{
    Engine::Rigidbody& body = Body("body", Vec3{0.0f});
    body.SetUseGravity(false);
    body.SetDrag(1.0f);
    body.SetVelocity({10.0f, 0.0f, 0.0f});
    world.Step(3);
    // Three divisions by 1.02 give about 9.423. Multiplying by 1 - drag * DT each step would give
    // about 9.412, which the tolerance of 0.001 tells apart.
    EXPECT_NEAR(body.Velocity().x, 10.0f / std::pow(1.0f + DT, 3.0f), 1e-3f);
}

TEST_F(RigidbodyTest, RestingBodySleepsAndWakesWhenPushed)
{
    Floor();
    Engine::Rigidbody& body = Body("body", {0.0f, 2.0f, 0.0f});
    // After 25 steps the body has dropped about 1.275 of the 1.5 down to its resting height, so it
    // is still in the air and must be awake.
    world.Step(25);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_EQ(Engine::Physics::Current()->AwakeBodyCount(), 1);
    world.Step(200);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(Engine::Physics::Current()->AwakeBodyCount(), 0);
    EXPECT_NEAR(body.Transform().Position().y, 0.5f, 0.02f); // a unit box on the floor
    const Vec3 rest = body.Transform().Position();
    world.Step(10);
    // Exact, because a sleeping body is not to drift at all.
    EXPECT_EQ(body.Transform().Position(), rest);

    body.AddForce({0.0f, 0.0f, 3.0f}, Engine::ForceMode::VelocityChange);
    // Checked before any step: the push itself wakes the body.
    EXPECT_FALSE(body.IsSleeping());
    world.Step(5);
    // Without friction five steps at 3 m/s would cover 0.3; the bound of 0.1 leaves room for the
    // floor slowing the box.
    EXPECT_GT(body.Transform().Position().z, rest.z + 0.1f);

    // Sleep takes effect without a step and clears the velocity left by the push, so WakeUp does
    // not set the body sliding again.
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(body.Velocity(), Vec3{0.0f});
    body.WakeUp();
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(RigidbodyTest, StackedPiecesSettleAndSleepWithoutSinking)
{
    Floor();
    std::vector<Engine::Rigidbody*> stack;
    for (int i = 0; i < 4; ++i)
        stack.push_back(&Body("piece" + std::to_string(i), {0.0f, 0.6f + 1.05f * i, 0.0f}));
    // The boxes start with gaps, 0.1 under the lowest and 0.05 between the others, so they land on
    // one another before they settle at 0.5, 1.5, 2.5 and 3.5.
    world.Step(400);
    for (int i = 0; i < 4; ++i)
    {
        // The tolerance does not grow with i, so small overlaps between the pieces may not add up
        // towards the top.
        EXPECT_NEAR(stack[i]->Transform().Position().y, 0.5f + i, 0.05f) << i;
        EXPECT_TRUE(stack[i]->IsSleeping()) << i;
    }
}

TEST_F(RigidbodyTest, MovesArePlacedInTheNextStepAndTheTransformFollows)
{
    Engine::Rigidbody& kinematic = Body("kinematic", Vec3{0.0f});
    kinematic.SetIsKinematic(true);
    world.Step();
    kinematic.MovePosition({3.0f, 0.0f, 0.0f});
    kinematic.MoveRotation(Engine::Math::Euler({0.0f, 90.0f, 0.0f}));
    EXPECT_EQ(kinematic.Transform().Position(), Vec3{0.0f}); // not before the step
    world.Step();
    EXPECT_NEAR(glm::length(kinematic.Transform().Position() - Vec3(3.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(kinematic.Transform().EulerAngles().y, 90.0f, 1e-3f);
    // A move is done once. If its speed were kept, each further step would carry the body on by
    // another 3 units.
    world.Step(3);
    EXPECT_NEAR(kinematic.Transform().Position().x, 3.0f, 1e-5f); // and it stays there

    // A dynamic body is placed and keeps its velocity.
    Engine::Rigidbody& dynamic = Body("dynamic", {0.0f, 10.0f, 5.0f});
    dynamic.SetUseGravity(false);
    dynamic.SetVelocity({1.0f, 0.0f, 0.0f});
    world.Step();
    // The placement comes before the motion of the same step: the body is put at -4 and then
    // travels 1 * 0.02, ending at -3.98.
    dynamic.MovePosition({-4.0f, 10.0f, 5.0f});
    world.Step();
    EXPECT_NEAR(dynamic.Transform().Position().x, -4.0f + DT, 1e-4f);
    EXPECT_NEAR(dynamic.Velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ADynamicBodyMovedByItsTransformIsPlacedThere)
{
    Engine::Rigidbody& body = Body("body", {0.0f, 10.0f, 0.0f});
    world.Step(3);
    body.Transform().SetPosition({5.0f, 20.0f, 0.0f});
    world.Step();
    EXPECT_NEAR(body.Transform().Position().x, 5.0f, 1e-5f);
    EXPECT_LT(body.Transform().Position().y, 20.0f); // and keeps falling from there
    // The bounds leave open whether the speed of the fall survives the move: the step drops the
    // body by about 0.016 if it does and by 0.004 if it starts again from rest.
    EXPECT_GT(body.Transform().Position().y, 19.8f);
}

TEST_F(RigidbodyTest, KinematicBodyPushesADynamicOne)
{
    Floor();
    Engine::Rigidbody& pusher = Body("pusher", {-2.0f, 0.5f, 0.0f});
    pusher.SetIsKinematic(true);
    Engine::Rigidbody& box = Body("box", {0.0f, 0.5f, 0.0f});
    world.Step(100);
    // The box has to be asleep first, so that the test also covers a kinematic body waking what it
    // runs into.
    ASSERT_TRUE(box.IsSleeping());
    for (int i = 0; i < 50; ++i) // sweeps through where the box rests
    {
        pusher.Transform().Translate({0.05f, 0.0f, 0.0f});
        world.Step();
    }
    // The pusher travels 50 * 0.05 = 2.5 and ends at x = 0.5 with its front face at 1.0, so a box
    // that was pushed and not passed through has its centre near 1.5 or beyond.
    EXPECT_GT(box.Transform().Position().x, 0.9f);
}

TEST_F(RigidbodyTest, ADisabledBodyStopsAndItsCollidersStayInTheWorld)
{
    Engine::Rigidbody& body = Body("body", {0.0f, 10.0f, 0.0f});
    Engine::GameObject& trigger = Spawn("trigger", {0.0f, 10.0f, 0.0f});
    // Only this object has a recorder, which is why a single Enter is expected and not a pair.
    trigger.AddComponent<Engine::SphereCollider>().SetIsTrigger(true);
    world.Step(2);
    EXPECT_EQ(Take(), (Events{"trigger.Enter(body)"}));
    // The box changes from part of a body to a collider on its own. If that change dropped the
    // overlap and found it again, an Exit and an Enter would be recorded below.
    body.SetEnabled(false);
    const Vec3 at = body.Transform().Position();
    world.Step(5);
    EXPECT_EQ(body.Transform().Position(), at);
    EXPECT_EQ(Take(), Events{}); // the box now stands on its own, still inside the trigger
    EXPECT_EQ(Engine::Physics::Current()->BodyCount(), 0);
}

TEST_F(RigidbodyTest, ConvexPiecesRestOnTheirLowestPoint)
{
    Floor();
    // A wedge of a ring, its points far from the object's origin as a cut piece's are.
    const std::vector<Vec3> wedge = {{2.0f, 0.0f, 0.0f}, {2.6f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.5f},
                                     {2.6f, 0.0f, 0.6f}, {2.0f, 0.4f, 0.0f}, {2.6f, 0.4f, 0.0f},
                                     {2.0f, 0.4f, 0.5f}, {2.6f, 0.4f, 0.6f}};
    Engine::GameObject& piece = Spawn("piece", {0.0f, 1.0f, 0.0f}, false);
    piece.AddComponent<Engine::MeshCollider>().SetPoints(wedge);
    Engine::Rigidbody& body = piece.AddComponent<Engine::Rigidbody>();
    // The body has to fall 1 unit, land flat and go to sleep. Were its mass centred on the
    // object's origin, 2 units to the side of the points, the floor would hold it off-centre and
    // tip it.
    world.Step(300);
    EXPECT_TRUE(body.IsSleeping());
    const Engine::Bounds bounds = piece.GetComponent<Engine::MeshCollider>()->Bounds();
    EXPECT_NEAR(bounds.min.y, 0.0f, 0.03f);      // resting on the floor, margin aside
    EXPECT_NEAR(bounds.max.y, 0.4f, 0.03f);      // and not tipped over
    EXPECT_NEAR(bounds.Center().x, 2.3f, 0.05f); // fell straight: the centre of mass is the hull's
}

TEST_F(RigidbodyTest, APileRestsWhileOneOfItsPiecesKeepsMovingAndAHitWakesAPiece)
{
    Floor();
    std::vector<Engine::Rigidbody*> row;
    for (int i = 0; i < 6; ++i)
        row.push_back(&Body("row" + std::to_string(i), {1.01f * i, 0.5f, 0.0f}));
    // Spins on the spot beside the row: one island with it, which Bullet alone would keep awake.
    Engine::Rigidbody& busy = Body("busy", {-1.02f, 0.5f, 0.0f});
    for (int i = 0; i < 150; ++i)
    {
        // Set again before each step because friction with the floor would otherwise bring the
        // spin to a stop. The box's corners swing out about 0.71 from its centre and the row's
        // face is 0.52 away, so turning brings it against the row.
        busy.SetAngularVelocity({0.0f, 1.0f, 0.0f});
        world.Step();
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(row[i]->IsSleeping()) << i;
    EXPECT_FALSE(busy.IsSleeping());
    EXPECT_EQ(Engine::Physics::Current()->AwakeBodyCount(), 1);

    // A piece dropped onto the far end wakes the one it lands on, which settles and rests again.
    Engine::Rigidbody& dropped = Body("dropped", {5.05f, 3.0f, 0.0f});
    bool woke = false;
    // Looks after each step and stops at the first waking, since row5 may fall asleep again later.
    // The fall of 1.5 units takes about 28 steps, well inside the limit of 60.
    for (int i = 0; i < 60 && !woke; ++i)
    {
        world.Step();
        woke = !row[5]->IsSleeping();
    }
    EXPECT_TRUE(woke);
    EXPECT_TRUE(row[0]->IsSleeping()); // far from the hit
    world.Step(150);
    EXPECT_TRUE(row[5]->IsSleeping());
    EXPECT_TRUE(dropped.IsSleeping());
    EXPECT_NEAR(dropped.Transform().Position().y, 1.5f, 0.05f); // on top of row5, not sunk into it
}

TEST_F(RigidbodyTest, PiecesWakeWhenWhatTheyRestOnGoesAwayOrMoves)
{
    struct Case
    {
        const char* what;
        bool bodySupport; // the support is a resting body, else a collider alone
        // Takes the support away by one route; a piece sleeping on it gets no push from any of
        // them, so the waking has to come from the removal itself.
        std::function<void(Engine::GameObject&)> remove;
    };
    const Case cases[] = {
        {"collider disabled", false,
         [](Engine::GameObject& o) { o.GetComponent<Engine::BoxCollider>()->SetEnabled(false); }},
        {"collider moved away", false,
         [](Engine::GameObject& o) {
             // More than the box's width of 1, so no part of it stays under the piece.
             o.Transform().Translate({0.0f, 0.0f, 5.0f});
         }},
        {"resting body destroyed", true, [](Engine::GameObject& o) { Engine::Object::DestroyImmediate(&o); }},
        {"resting body deactivated", true, [](Engine::GameObject& o) { o.SetActive(false); }},
    };
    Floor();
    for (const Case& c : cases)
    {
        Engine::GameObject& support = Spawn("support", {0.0f, 0.5f, 0.0f}, false);
        support.AddComponent<Engine::BoxCollider>();
        if (c.bodySupport)
            support.AddComponent<Engine::Rigidbody>();
        Engine::Rigidbody& piece = Body("piece", {0.0f, 1.5f, 0.0f});
        world.Step(60);
        ASSERT_TRUE(piece.IsSleeping()) << c.what;
        c.remove(support);
        // Long enough to fall below 1.3 and short enough not to land: 15 steps drop the piece
        // about 0.47, while the floor is 1 unit below it and about 22 steps away.
        world.Step(15);
        EXPECT_FALSE(piece.IsSleeping()) << c.what;
        EXPECT_LT(piece.Transform().Position().y, 1.3f) << c.what; // falling
        Engine::Object::DestroyImmediate(&piece.GameObject());
        // In that case the support is already gone and its reference must not be used again. The
        // std::string makes the comparison one of text, not of pointers.
        if (c.what != std::string("resting body destroyed"))
            Engine::Object::DestroyImmediate(&support);
    }
}

TEST_F(RigidbodyTest, AQuietStumpWakesForWhatMovesItsPiecesFromAboveAndForAPieceLetGo)
{
    // Kinematic pieces two levels below the stump's root, a dynamic box resting on one of them.
    Floor();
    Engine::GameObject& stump = Spawn("stump", Vec3{0.0f}, false);
    Engine::GameObject& ring = Spawn("ring", {0.0f, 0.5f, 0.0f}, false);
    ring.Transform().SetParent(&stump.Transform(), false);
    std::vector<Engine::Rigidbody*> pieces;
    for (int i = 0; i < 4; ++i)
    {
        Engine::Rigidbody& piece =
            Body("piece" + std::to_string(i), {1.5f * static_cast<float>(i), 0.5f, 0.0f});
        // With true the piece keeps its place in the world, y = 0.5, and gets a local height of 0
        // under the ring. Keeping the local values would put it at 1.0.
        piece.Transform().SetParent(&ring.Transform(), true);
        piece.SetIsKinematic(true);
        pieces.push_back(&piece);
    }
    Engine::Rigidbody& box = Body("box", {0.0f, 1.5f, 0.0f});
    world.Step(100);
    ASSERT_TRUE(box.IsSleeping());
    for (Engine::Rigidbody* piece : pieces)
        ASSERT_TRUE(piece->IsSleeping()) << piece->GameObject().Name();

    // The root rises and turns: every piece's body is where its transform now is, and the box on the
    // first one is carried up.
    stump.Transform().SetPositionAndRotation({0.0f, 0.4f, 0.0f}, Engine::Math::Euler({0.0f, 10.0f, 0.0f}));
    // Only the root's Transform was set, so the step has to notice the change through two levels
    // of parents, and for bodies that are asleep.
    world.Step();
    for (Engine::Rigidbody* piece : pieces)
    {
        const Engine::Transform& at = piece->Transform();
        EXPECT_NEAR(glm::length(piece->Position() - at.Position()), 0.0f, 1e-5f)
            << piece->GameObject().Name();
        // A quaternion and its negative stand for the same rotation, so the sign of the dot
        // product is dropped.
        EXPECT_GT(std::abs(glm::dot(piece->Rotation(), at.Rotation())), 1.0f - 1e-6f)
            << piece->GameObject().Name();
        EXPECT_NEAR(at.Position().y, 0.9f, 1e-5f) << piece->GameObject().Name();
    }
    world.Step(10);
    EXPECT_GT(box.Transform().Position().y, 1.8f); // resting on the first piece's top at 1.9
    world.Step(100);
    EXPECT_TRUE(box.IsSleeping());
    EXPECT_TRUE(pieces[0]->IsSleeping());

    // A piece let go and flung flies from the next step on.
    Engine::Rigidbody& flung = *pieces[3];
    // Read after the turn, which has moved this piece away from z = 0; the flight is measured from
    // here.
    const Vec3 from = flung.Transform().Position();
    flung.SetIsKinematic(false);
    flung.SetUseGravity(false);
    flung.AddForce({0.0f, 0.0f, 5.0f}, Engine::ForceMode::VelocityChange);
    world.Step();
    // The piece was asleep and kinematic a moment ago, yet it must cover the full 5 * 0.02 = 0.1
    // in its first step.
    EXPECT_NEAR(flung.Transform().Position().z - from.z, 5.0f * DT, 1e-4f);
    world.Step(9);
    EXPECT_NEAR(flung.Transform().Position().z - from.z, 5.0f * DT * 10, 1e-3f);
    EXPECT_NEAR(box.Transform().Position().y, 1.9f, 0.05f); // the rest of the stump stays as it was
}
