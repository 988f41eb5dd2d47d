/*
 * Checks that colliders report the right world bounds, that a mesh with too few points is reported
 * and left out of contacts, and that bodies and colliders load from an object file with their
 * settings. The bounds are checked with a table in which each row builds one shape and gives its
 * transform and the expected box. The mesh test steps the world and compares the contact events
 * collected by the fixture. The loading test builds its own world, because the asset folder has to
 * be passed in when the world is made.
 */
#include "PhysicsTestKit.h"

#include "engine/assets/AssetTestKit.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace PhysicsTestKit;
using Engine::Vec3;

namespace
{
// Compares axis by axis and adds the label, so a failure inside the table loop tells which row and
// which axis was off.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}
} // namespace

TEST_F(PhysicsTest, BoundsFollowShapeCentreAndTransform)
{
    struct Case
    {
        const char* what;
        // Each lambda spells out its return type: left to deduction it would return a copy of the
        // derived collider instead of a reference to the one on the object.
        std::function<Engine::Collider&(Engine::GameObject&)> make;
        Vec3 position, euler, scale;
        Vec3 min, max;
    };
    const Case cases[] = {
        {"sphere: centre scaled, radius by the largest axis",
         [](Engine::GameObject& o) -> Engine::Collider&
         {
             // The default radius of 0.5 is scaled by the largest axis, 2, and becomes 1. The
             // centre becomes 1 * 2 = 2 in x and is lifted to y = 1 by the position, so the box
             // runs from (1, 0, -1) to (3, 2, 1).
             auto& s = o.AddComponent<Engine::SphereCollider>();
             s.SetCenter({1.0f, 0.0f, 0.0f});
             return s;
         },
         {0.0f, 1.0f, 0.0f},
         Vec3{0.0f},
         {2.0f, 1.0f, 1.0f},
         {1.0f, 0.0f, -1.0f},
         {3.0f, 2.0f, 1.0f}},
        {"box: turned a quarter about y",
         [](Engine::GameObject& o) -> Engine::Collider&
         {
             // Scale applies before the turn: 1 x 2 x 3 becomes 2 x 2 x 3, and the quarter turn
             // swaps x and z to give 3 x 2 x 2, so the half sizes are 1.5, 1 and 1.
             auto& b = o.AddComponent<Engine::BoxCollider>();
             b.SetSize({1.0f, 2.0f, 3.0f});
             return b;
         },
         Vec3{0.0f},
         {0.0f, 90.0f, 0.0f},
         {2.0f, 1.0f, 1.0f},
         {-1.5f, -1.0f, -1.0f},
         {1.5f, 1.0f, 1.0f}},
        {"capsule along x",
         [](Engine::GameObject& o) -> Engine::Collider&
         {
             // The height of 3 includes both caps, so x reaches 1.5 each way, while y and z extend
             // by the radius of 0.5.
             auto& c = o.AddComponent<Engine::CapsuleCollider>();
             c.SetHeight(3.0f);
             c.SetDirection(Engine::CapsuleCollider::X_AXIS);
             return c;
         },
         {0.0f, 0.0f, 2.0f},
         Vec3{0.0f},
         Vec3{1.0f},
         {-1.5f, -0.5f, 1.5f},
         {1.5f, 0.5f, 2.5f}},
        {"capsule shorter than its caps is a ball",
         [](Engine::GameObject& o) -> Engine::Collider&
         {
             // The caps alone need twice the radius, 1, so a height of 0.2 has no effect and the
             // radius alone sets the bounds.
             auto& c = o.AddComponent<Engine::CapsuleCollider>();
             c.SetHeight(0.2f);
             return c;
         },
         Vec3{0.0f}, Vec3{0.0f}, Vec3{1.0f}, Vec3(-0.5f), Vec3(0.5f)},
        {"mesh points scaled",
         [](Engine::GameObject& o) -> Engine::Collider&
         {
             // The outlying point (3, 0, 0) sets the upper x: 3 * 0.5 + 1 = 2.5, and the lower one
             // is -1 * 0.5 + 1 = 0.5.
             auto& m = o.AddComponent<Engine::MeshCollider>();
             m.SetPoints({{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, 1}, {3, 0, 0}});
             return m;
         },
         {1.0f, 0.0f, 0.0f},
         Vec3{0.0f},
         Vec3{0.5f},
         {0.5f, -0.5f, -0.5f},
         {2.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        Engine::GameObject& object = Spawn("shape", c.position, false);
        object.Transform().SetEulerAngles(c.euler);
        object.Transform().SetLocalScale(c.scale);
        // Read without stepping the world, so the bounds have to reflect the transform set just
        // above. The result is held by value and stays valid once the object is destroyed.
        const Engine::Bounds bounds = c.make(object).Bounds();
        ExpectNear(bounds.min, c.min, c.what);
        ExpectNear(bounds.max, c.max, c.what);
        // Removed at once, so that shapes from earlier rows do not pile up in the same world.
        Engine::Object::DestroyImmediate(&object);
    }
}

TEST_F(PhysicsTest, AMeshOfTooFewPointsWarnsOnceAndTouchesNothing)
{
    AssetTestKit::LogRecorder log;
    // Three points span only a triangle, which has no volume; a solid hull needs at least four
    // points that are not in one plane.
    auto& flat = Spawn("flat", Vec3{0.0f}).AddComponent<Engine::MeshCollider>();
    flat.SetIsTrigger(true);
    flat.SetPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Placed to overlap the mesh, so the empty event list below is due to the missing hull and not
    // to distance.
    Engine::GameObject& box = Spawn("box", Vec3{0.2f});
    box.AddComponent<Engine::BoxCollider>();
    world.Step(3);
    flat.Transform().SetLocalScale(Vec3(2.0f)); // a rebuild, still too few
    world.Step(3);
    EXPECT_EQ(Take(), Events{});
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_TRUE(AssetTestKit::ContainsAll(log.Warnings().front(), {"MeshCollider", "\"flat\"", "3 points"}));

    // The fourth point lies off the plane of the others and makes a tetrahedron. The collider must
    // recover from its refused state, and both objects then report the contact.
    flat.SetPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    world.Step();
    EXPECT_EQ(Take(), (Events{"flat.Enter(box)", "box.Enter(flat)"}));
}

TEST(PhysicsFiles, BodiesAndCollidersLoadFromObjectFilesAndCopyIntoInstances)
{
    AssetTestKit::AssetFolder assets;
    // Values are chosen to be distinct where they can be, and two colliders are disabled, so that
    // a field that is skipped in loading or copying shows up in the checks.
    assets.Resource("Prefabs/Piece.prefab.json", R"({
        "name": "Piece",
        "components": [
            {"type": "Engine::BoxCollider", "m_size": [0.5, 0.25, 0.5], "m_center": [0, 0.125, 0]},
            {"type": "Engine::SphereCollider", "m_radius": 0.75, "m_isTrigger": true},
            {"type": "Engine::CapsuleCollider", "m_radius": 0.1, "m_height": 1, "m_direction": 2,
             "enabled": false},
            {"type": "Engine::MeshCollider", "m_points": [[0,0,0], [1,0,0], [0,1,0], [0,0,1]], "enabled": false},
            {"type": "Engine::Rigidbody", "m_mass": 3, "m_isKinematic": true, "m_useGravity": false,
             "m_drag": 0.5, "m_angularDrag": 0.25},
            {"type": "Engine::CircleCollider2D", "m_radius": 2, "m_offset": [1, 0], "m_isTrigger": true},
            {"type": "Engine::BoxCollider2D", "m_size": [3, 4]}
        ]
    })");
    // Created after the asset has been written, and given the folder so that Resources can find
    // the prefab in it.
    Engine::Testing::World files(0.02, {720.0f, 1280.0f}, assets.Path());
    auto piece = Engine::Resources::Load<Engine::GameObject>("Prefabs/Piece");
    // Stops the test here on a failed load, since the next line dereferences the result.
    ASSERT_TRUE(piece);
    Engine::GameObject& made = Engine::Instantiate(*piece);
    // Copies a live object, not a loaded asset, so the settings must survive both ways of
    // instantiating.
    Engine::GameObject& copy = Engine::Instantiate(made); // and a live copy of that
    for (Engine::GameObject* object : {&made, &copy})
    {
        const auto* box = object->GetComponent<Engine::BoxCollider>();
        EXPECT_EQ(box->Size(), Vec3(0.5f, 0.25f, 0.5f));
        EXPECT_EQ(box->Center(), Vec3(0.0f, 0.125f, 0.0f));
        EXPECT_TRUE(object->GetComponent<Engine::SphereCollider>()->IsTrigger());
        EXPECT_EQ(object->GetComponent<Engine::SphereCollider>()->Radius(), 0.75f);
        EXPECT_EQ(object->GetComponent<Engine::CapsuleCollider>()->Direction(), 2);
        EXPECT_FALSE(object->GetComponent<Engine::CapsuleCollider>()->Enabled());
        EXPECT_EQ(object->GetComponent<Engine::MeshCollider>()->Points().size(), 4u);
        const auto* body = object->GetComponent<Engine::Rigidbody>();
        EXPECT_EQ(body->Mass(), 3.0f);
        EXPECT_TRUE(body->IsKinematic());
        EXPECT_FALSE(body->UseGravity());
        EXPECT_EQ(body->Drag(), 0.5f);
        EXPECT_EQ(body->AngularDrag(), 0.25f);
        EXPECT_EQ(object->GetComponent<Engine::CircleCollider2D>()->Offset(), Engine::Vec2(1.0f, 0.0f));
        EXPECT_EQ(object->GetComponent<Engine::BoxCollider2D>()->Size(), Engine::Vec2(3.0f, 4.0f));
    }
    ASSERT_NE(Engine::Physics::Current(), nullptr);
    files.Step(3);
    // One body for each of the two instances: several colliders on an object share its single
    // Rigidbody, and the loaded prefab itself adds none to the count.
    EXPECT_EQ(Engine::Physics::Current()->BodyCount(), 2);
    EXPECT_EQ(made.Transform().Position(), Vec3{0.0f}); // kinematic: stays where it was put
}
