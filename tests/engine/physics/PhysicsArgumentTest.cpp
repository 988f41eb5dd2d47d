/*
 * Checks that physics setters refuse bad numbers at the call, before they can spread through the
 * simulation. Most cases are rows of a table: a label, an action on a game object and the text
 * expected from the refusal, which names the class, the property and the failing component. Values
 * on the allowed side of a limit stand beside the refused ones, so a check that is too strict
 * fails as well. One test goes further and steps the world after a refusal, to show that the body
 * kept its earlier values and still moves.
 */
#include "PhysicsTestKit.h"

#include "engine/core/ArgumentCases.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace PhysicsTestKit;
using ArgumentCases::Case;
using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;

namespace
{
// NaN makes every ordered comparison false, so a check written as "value < 0" would let it
// through; it needs a test for finiteness.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Adds a new Rigidbody on each call instead of looking one up, so a case that makes several calls
// has to keep the returned reference.
Engine::Rigidbody& Body(GameObject& o)
{
    return o.AddComponent<Engine::Rigidbody>();
}
} // namespace

TEST_F(PhysicsTest, RigidbodyRefusesNonFiniteAndOutOfRangeValues)
{
    // Mass must be above 0, because acceleration is force divided by mass, while drag may be
    // exactly 0. The rows at 0 and at 1e-6 pin down that difference. The messages are compared as
    // text, so changing their wording means changing these rows.
    ArgumentCases::Expect({
        {"mass NaN", [](GameObject& o) { Body(o).SetMass(NaN); },
         "Rigidbody.mass must be a finite number above 0 (got nan)"},
        {"mass +inf", [](GameObject& o) { Body(o).SetMass(INF); },
         "Rigidbody.mass must be a finite number above 0 (got inf)"},
        {"mass 0", [](GameObject& o) { Body(o).SetMass(0.0f); },
         "Rigidbody.mass must be a finite number above 0 (got 0)"},
        {"mass negative", [](GameObject& o) { Body(o).SetMass(-2.5f); },
         "Rigidbody.mass must be a finite number above 0 (got -2.5)"},
        {"mass just above 0", [](GameObject& o) { Body(o).SetMass(1e-6f); }, ""},
        {"drag -inf", [](GameObject& o) { Body(o).SetDrag(-INF); },
         "Rigidbody.drag must be a finite number of at least 0 (got -inf)"},
        {"drag 0", [](GameObject& o) { Body(o).SetDrag(0.0f); }, ""},
        {"angular drag negative", [](GameObject& o) { Body(o).SetAngularDrag(-0.1f); },
         "Rigidbody.angularDrag must be a finite number of at least 0 (got -0.1)"},
        {"velocity NaN",
         [](GameObject& o) {
             // Only one component is bad, and the message must name that one. The vector cases
             // spread the fault over x, y and z, so that a check which looks at a single axis is
             // caught.
             Body(o).SetVelocity({0.0f, NaN, 0.0f});
         },
         "Rigidbody.velocity.y must be a finite number (got nan)"},
        {"angular velocity +inf",
         [](GameObject& o) {
             Body(o).SetAngularVelocity({INF, 0.0f, 0.0f});
         },
         "Rigidbody.angularVelocity.x must be a finite number (got inf)"},
        {"force -inf",
         [](GameObject& o) {
             // For a method the message gives both the method and its argument, since there is no
             // property name to point to.
             Body(o).AddForce({0.0f, 0.0f, -INF});
         },
         "Rigidbody.AddForce force.z must be a finite number (got -inf)"},
        {"force on a kinematic body is still checked",
         [](GameObject& o)
         {
             // A force does not move a kinematic body, so an early return for such bodies could
             // skip the check. The argument must be checked first, or the mistake would surface
             // only once the body became dynamic.
             Engine::Rigidbody& body = Body(o);
             body.SetIsKinematic(true);
             body.AddForce({NaN, 0.0f, 0.0f}, Engine::ForceMode::Impulse);
         },
         "Rigidbody.AddForce force.x must be a finite number (got nan)"},
        {"torque NaN",
         [](GameObject& o) {
             Body(o).AddTorque({0.0f, NaN, 0.0f});
         },
         "Rigidbody.AddTorque torque.y must be a finite number (got nan)"},
        {"move position +inf",
         [](GameObject& o) {
             // The target position is checked on the call itself, not when a later step carries
             // out the move.
             Body(o).MovePosition({1.0f, INF, 0.0f});
         },
         "Rigidbody.MovePosition position.y must be a finite number (got inf)"},
        {"move rotation NaN",
         [](GameObject& o) { Body(o).MoveRotation(Engine::Quat(NaN, 0.0f, 0.0f, 0.0f)); },
         "Rigidbody.MoveRotation rotation.w must be a finite number (got nan)"},
        {"huge finite values",
         [](GameObject& o)
         {
             // 1e30 is well within the range of a float, whose largest value is about 3.4e38, but
             // its square is not. Finiteness must therefore be tested for each component; a test
             // on the vector's length would overflow to infinity and refuse valid input.
             Engine::Rigidbody& body = Body(o);
             body.SetMass(1e30f);
             body.AddForce({1e30f, -1e30f, 0.0f});
             body.MovePosition({-1e30f, 0.0f, 0.0f});
         },
         ""},
    });
}

TEST_F(PhysicsTest, ARefusedValueLeavesTheBodyAsItWas)
{
    GameObject& ball = Spawn("Ball", {0.0f, 5.0f, 0.0f}, false);
    ball.AddComponent<Engine::SphereCollider>();
    Engine::Rigidbody& body = ball.AddComponent<Engine::Rigidbody>();
    // A valid mass other than the usual 1 comes first, so the check after the refusal can tell a
    // kept value from one reset to a default.
    body.SetMass(2.0f);
    // The check has to come before the assignment: an exception thrown after storing the value
    // would still leave NaN in the body.
    EXPECT_THROW(body.SetMass(NaN), Engine::ArgumentError);
    EXPECT_THROW(body.SetVelocity({NaN, 0.0f, 0.0f}), Engine::ArgumentError);
    // Stepping gives a stored NaN the chance to reach the position, where the checks below would
    // find it.
    world.Step(10);
    EXPECT_EQ(body.Mass(), 2.0f);
    EXPECT_TRUE(std::isfinite(body.Position().y));
    EXPECT_LT(body.Position().y, 5.0f) << "still falls";
    // Gravity acts along y only, so x keeps its starting value of 0 unless part of the refused
    // velocity was written.
    EXPECT_EQ(body.Velocity().x, 0.0f);
}

TEST_F(PhysicsTest, CollidersRefuseNonFiniteAndNegativeSizes)
{
    // Sizes must be finite and not negative, with 0 allowed, while centres and offsets only need
    // to be finite and may be negative.
    ArgumentCases::Expect({
        {"sphere radius NaN", [](GameObject& o) { o.AddComponent<Engine::SphereCollider>().SetRadius(NaN); },
         "SphereCollider.radius must be a finite number of at least 0 (got nan)"},
        {"sphere radius negative",
         [](GameObject& o) { o.AddComponent<Engine::SphereCollider>().SetRadius(-0.5f); },
         "SphereCollider.radius must be a finite number of at least 0 (got -0.5)"},
        {"sphere radius 0", [](GameObject& o) { o.AddComponent<Engine::SphereCollider>().SetRadius(0.0f); },
         ""},
        {"sphere centre +inf",
         [](GameObject& o) {
             o.AddComponent<Engine::SphereCollider>().SetCenter({0.0f, 0.0f, INF});
         },
         "SphereCollider.center.z must be a finite number (got inf)"},
        {"box size negative",
         [](GameObject& o) {
             // The other two sizes are valid, so each axis has to be checked by itself; a product
             // such as the volume would not tell which one is wrong.
             o.AddComponent<Engine::BoxCollider>().SetSize({1.0f, -1.0f, 1.0f});
         },
         "BoxCollider.size.y must be a finite number of at least 0 (got -1)"},
        {"box size +inf",
         [](GameObject& o) {
             // Infinity does satisfy "at least 0", so the lower limit alone would accept it; the
             // same message covers both conditions.
             o.AddComponent<Engine::BoxCollider>().SetSize({INF, 1.0f, 1.0f});
         },
         "BoxCollider.size.x must be a finite number of at least 0 (got inf)"},
        {"flat box",
         [](GameObject& o) {
             // A size of 0 on one axis makes a flat plate, which is allowed because the limit
             // includes 0.
             o.AddComponent<Engine::BoxCollider>().SetSize({2.0f, 0.0f, 2.0f});
         },
         ""},
        {"box centre -inf",
         [](GameObject& o) {
             o.AddComponent<Engine::BoxCollider>().SetCenter({-INF, 0.0f, 0.0f});
         },
         "BoxCollider.center.x must be a finite number (got -inf)"},
        {"capsule radius NaN",
         [](GameObject& o) { o.AddComponent<Engine::CapsuleCollider>().SetRadius(NaN); },
         "CapsuleCollider.radius must be a finite number of at least 0 (got nan)"},
        {"capsule height negative",
         [](GameObject& o) { o.AddComponent<Engine::CapsuleCollider>().SetHeight(-2.0f); },
         "CapsuleCollider.height must be a finite number of at least 0 (got -2)"},
        {"capsule direction 3",
         [](GameObject& o) { o.AddComponent<Engine::CapsuleCollider>().SetDirection(3); },
         "CapsuleCollider.direction must be a whole number from 0 to 2 (got 3)"},
        {"capsule direction -1",
         [](GameObject& o) { o.AddComponent<Engine::CapsuleCollider>().SetDirection(-1); },
         "CapsuleCollider.direction must be a whole number from 0 to 2 (got -1)"},
        {"capsule along z",
         [](GameObject& o)
         { o.AddComponent<Engine::CapsuleCollider>().SetDirection(Engine::CapsuleCollider::Z_AXIS); },
         ""},
        {"hull point NaN names its index",
         [](GameObject& o)
         {
             // The index counts from 0, so the fourth point is points[3]. Five points are given,
             // enough for a hull, so the refusal comes from the NaN and not from the number of
             // points.
             o.AddComponent<Engine::MeshCollider>().SetPoints(
                 {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, NaN}, {1, 1, 1}});
         },
         "MeshCollider.points[3].z must be a finite number (got nan)"},
        {"circle radius negative",
         [](GameObject& o) { o.AddComponent<Engine::CircleCollider2D>().SetRadius(-1.0f); },
         "CircleCollider2D.radius must be a finite number of at least 0 (got -1)"},
        {"2D box size +inf",
         [](GameObject& o) {
             // Two-component sizes follow the same rule as the 3D box and name the axis in the
             // same way.
             o.AddComponent<Engine::BoxCollider2D>().SetSize({1.0f, INF});
         },
         "BoxCollider2D.size.y must be a finite number of at least 0 (got inf)"},
        {"2D offset NaN",
         [](GameObject& o) {
             // The message names Collider2D although the call is made on a circle, whereas the
             // radius is reported under CircleCollider2D: the offset is checked as a property
             // common to 2D colliders.
             o.AddComponent<Engine::CircleCollider2D>().SetOffset({NaN, 0.0f});
         },
         "Collider2D.offset.x must be a finite number (got nan)"},
    });
}
