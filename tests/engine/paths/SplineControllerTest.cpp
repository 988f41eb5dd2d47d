/*
 * Moves riders along spline paths in a stepped test world and checks where they end up and which
 * notices they send. Each frame takes a rider forward by speed times 0.1 seconds, measured in
 * distance along the curve; control points passed on the way are reported in order, then the end.
 * Most tests build a path and a rider through the fixture's helper and read the notices from one
 * shared list of strings, so order and repeats are checked together. Others build the path by hand
 * or load it from an asset file, where the listeners are wired by name.
 */
#include "../assets/AssetTestKit.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistration.h"
#include "engine/math/Math.h"
#include "engine/paths/SplineController.h"
#include "engine/paths/SplinePath.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using Engine::GameObject;
using Engine::SplineController;
using Engine::SplinePath;
using Engine::Vec3;
using Strings = std::vector<std::string>;

// The chainsaw's side of the notices: counts control points and ends, by bound method.
class Saw : public Engine::Behaviour
{
    ENGINE_TYPE(Saw, Engine::Behaviour)

public:
    Strings calls;
    void OnCPChanged()
    {
        // Needs a SplineController on the same object. The controller must have updated its last
        // passed point before it sends the notice, or the number recorded here would lag behind.
        calls.push_back("cp " + std::to_string(GetComponent<SplineController>()->LastPassedControlPoint()));
    }
    void CutFinished() { calls.push_back("end"); }

private:
    // The asset test names these methods as text in its JSON, so each name there must match an
    // entry in this list.
    ENGINE_METHODS(OnCPChanged, CutFinished)
};

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f)
{
    // A NaN distance fails this comparison and so counts as a mismatch, not as a pass.
    if (Engine::Math::Distance(actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// Holds the world, the asset folder, the log recorder and the list of notices for one test; each
// test gets a new fixture and so starts with an empty list.
class SplineControllerTest : public ::testing::Test
{
protected:
    SplineControllerTest()
    {
        // The asset tests create components from type names in JSON, so both the engine's types
        // and Saw are registered before a test body runs.
        Engine::RegisterEngineTypes();
        Engine::RegisterType<Saw>();
    }

    // A straight path along x with points 1 unit apart, and a controller with listeners.
    SplineController& Ride(SplinePath::Interpolation interpolation = SplinePath::Interpolation::Linear)
    {
        GameObject& pathObject = GameObject::Create("Path");
        path = &pathObject.AddComponent<SplinePath>();
        path->SetInterpolation(interpolation);
        for (int i = 0; i < 4; ++i)
            path->AddControlPoint({static_cast<float>(i), 0.0f, 0.0f});
        GameObject& saw = GameObject::Create("Saw");
        controller = &saw.AddComponent<SplineController>();
        // The rider holds still until a test gives it a speed, so setup alone leads to no
        // movement.
        controller->SetSpeed(0.0f);
        controller->SetSpline(path);
        // The listener reads the controller member when it is called, not when it is added, so
        // that member must keep pointing at the rider that sends the notice.
        controller->OnControlPointPassed().AddListener(
            [this] { calls.push_back("cp " + std::to_string(controller->LastPassedControlPoint())); });
        controller->OnEndReached().AddListener([this] { calls.push_back("end"); });
        return *controller;
    }
    // Needs the controller member to be set, by Ride or by the test itself.
    Vec3 SawPosition() const { return controller->Transform().Position(); }

    // Must be declared before the world, which is given this folder's path in its initializer;
    // members are built in declaration order and destroyed in reverse.
    AssetTestKit::AssetFolder assets;
    AssetTestKit::LogRecorder log;
    // The first argument is the length of a frame, 0.1 seconds, on which the distances per frame
    // in these tests rest.
    Engine::Testing::World world{0.1, {720.0f, 1280.0f}, assets.Path()};
    // These two pointers only refer to components of objects created in the test and own nothing.
    // They are null until Ride or the test sets them.
    SplinePath* path = nullptr;
    SplineController* controller = nullptr;
    Strings calls;
};

TEST_F(SplineControllerTest, AtSpeedZeroTheObjectStaysOnPositionAndFollowsAMovedControlPoint)
{
    Ride();
    world.Step(5);
    EXPECT_TRUE(Near(SawPosition(), {0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(controller->Position(), 0.0f);
    EXPECT_TRUE(calls.empty()); // the point it starts on is not "passed"
    // With no speed the rider must still be placed from the path each frame, or it would miss this
    // change. Moving the point under it does not count as passing it.
    path->SetControlPoint(0, {-0.5f, 1.0f, 0.0f});
    world.Step(1);
    EXPECT_TRUE(Near(SawPosition(), {-0.5f, 1.0f, 0.0f}));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(SplineControllerTest, EachControlPointPassesOnceInOrderAndTheEndOnce)
{
    Ride();
    controller->SetSpeed(1.5f); // 0.15 a frame: the points fall on different frames
    controller->SetOrientToPath(true);
    // Twenty frames of 0.15 cover exactly the path's 3 units: point 1 is passed in frame 7 at
    // 1.05, point 2 in frame 14 at 2.1, and point 3 falls together with the end.
    world.Step(20);
    EXPECT_TRUE(Near(controller->Transform().Forward(), {1.0f, 0.0f, 0.0f})); // facing along the path
    EXPECT_EQ(calls, (Strings{"cp 1", "cp 2", "cp 3", "end"}));
    EXPECT_TRUE(Near(SawPosition(), {3.0f, 0.0f, 0.0f})); // held at the end
    world.Step(5);
    EXPECT_EQ(calls.size(), 4u);

    calls.clear();
    // Moving back from the end lets the end be reported again. The list was cleared just before,
    // so a notice sent by SetPosition itself would show up in the comparison below.
    controller->SetPosition(0.5f); // starting over from the middle of the first segment
    controller->SetSpeed(30.0f);   // one frame jumps past every point
    // The step is 3 units from 0.5, so the target of 3.5 lies beyond the end, yet each point in
    // between is still reported separately and in order.
    world.Step(1);
    EXPECT_EQ(calls, (Strings{"cp 1", "cp 2", "cp 3", "end"}));
}

TEST_F(SplineControllerTest, SpeedIsPathUnitsASecondAlongTheCurve)
{
    // A quarter circle of radius 10 through five points: its length is close to 5 pi.
    GameObject& pathObject = GameObject::Create("Arc");
    path = &pathObject.AddComponent<SplinePath>();
    for (int i = 0; i <= 4; ++i)
    {
        // Points stand every 22.5 degrees from 0 to 90, all at distance 10 from the origin.
        const float a = static_cast<float>(i) * 3.14159265f / 8.0f;
        path->AddControlPoint({10.0f * std::cos(a), 10.0f * std::sin(a), 0.0f});
    }
    EXPECT_NEAR(path->Length(), 5.0f * 3.14159265f, 0.05f);
    controller = &GameObject::Create("Rider").AddComponent<SplineController>();
    controller->SetSpline(path);
    controller->SetSpeed(6.0f);
    Vec3 last = path->GetControlPoint(0);
    // 25 frames of 0.6 make 15, short of the curve's length of about 15.7, so the rider never
    // stops at the end and each step can be held to the same distance.
    for (int frame = 0; frame < 25; ++frame)
    {
        world.Step(1);
        const Vec3 now = SawPosition();
        // For an arc of 0.6 on radius 10 the chord is 20 * sin(0.03), about 0.5999, so the
        // difference is far below the tolerance.
        EXPECT_NEAR(Engine::Math::Distance(last, now), 0.6f, 0.003f) << "frame " << frame; // chord ~ arc
        EXPECT_NEAR(Engine::Math::Magnitude(now), 10.0f, 0.03f) << "frame " << frame;      // on the circle
        last = now;
    }
    EXPECT_NEAR(controller->Position(), 15.0f, 1e-3f);
}

TEST_F(SplineControllerTest, LocalPointsMoveWithThePathsObject)
{
    Ride(SplinePath::Interpolation::CatmullRom);
    // Points are kept relative to the path's object by default: the world position gains 5 in y
    // while the local one stays the same.
    path->Transform().SetPosition({0.0f, 5.0f, 0.0f});
    EXPECT_TRUE(Near(path->GetControlPoint(1), {1.0f, 5.0f, 0.0f}));
    EXPECT_TRUE(Near(path->GetLocalControlPoint(1), {1.0f, 0.0f, 0.0f}));
    EXPECT_NEAR(path->Length(), 3.0f, 1e-3f); // Catmull-Rom through collinear points stays on the line
    controller->SetPosition(1.5f);
    world.Step(1);
    EXPECT_TRUE(Near(SawPosition(), {1.5f, 5.0f, 0.0f}, 1e-3f));

    // Switching the space must convert the stored points so that they stay where they are in the
    // world. Moving the object back afterwards then leaves point 1 at y = 5.
    path->SetSpace(SplinePath::Space::World); // stored as world positions from now on
    path->Transform().SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Near(path->GetControlPoint(1), {1.0f, 5.0f, 0.0f}));
    // There are four points, so index 4 is the first one past the end.
    EXPECT_THROW(path->GetControlPoint(4), std::out_of_range);
}

TEST_F(SplineControllerTest, AMovedOrTurnedPathKeepsItsLengthAndAScaledOneGrows)
{
    GameObject& pathObject = GameObject::Create("Path");
    SplinePath& curve = pathObject.AddComponent<SplinePath>();
    for (Vec3 point : {Vec3{0, 0, 0}, Vec3{1, 1, 0}, Vec3{2, 0, 0}, Vec3{3, 1, 0}})
        curve.AddControlPoint(point);
    // Measured before the object moves, as the reference for the checks after each change of its
    // transform.
    const float length = curve.Length();
    pathObject.Transform().SetPosition({5.0f, 0.0f, 2.0f});
    pathObject.Transform().SetEulerAngles({0.0f, 90.0f, 30.0f});
    EXPECT_NEAR(curve.Length(), length, 1e-4f);
    // Asking for the full length must give the last point, and distance 0 the first, both
    // following the object's new place and turn.
    EXPECT_TRUE(Near(curve.GetPointAtDistance(length), pathObject.Transform().TransformPoint({3, 1, 0})));
    EXPECT_TRUE(Near(curve.GetPointAtDistance(0.0f), pathObject.Transform().TransformPoint({0, 0, 0})));

    // Distances are in world units, so doubling the scale doubles the length, and the last point
    // is now found at twice the old distance.
    pathObject.Transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    EXPECT_NEAR(curve.Length(), 2.0f * length, 1e-3f);
    EXPECT_TRUE(Near(curve.GetPointAtDistance(2.0f * length),
                     pathObject.Transform().TransformPoint({3, 1, 0}), 1e-3f));
}

TEST_F(SplineControllerTest, ADisabledControllerNeitherMovesNorNotifies)
{
    Ride();
    controller->SetSpeed(10.0f);
    controller->SetEnabled(false);
    // Time spent disabled must not be saved up: at 1 unit a frame, five frames would have run past
    // the end, but the single frame after enabling passes point 1 only.
    world.Step(5);
    EXPECT_FLOAT_EQ(controller->Position(), 0.0f);
    EXPECT_TRUE(calls.empty());
    controller->SetEnabled(true);
    world.Step(1);
    EXPECT_EQ(calls, (Strings{"cp 1"}));
}

TEST_F(SplineControllerTest, NoticesWiredInAnAssetFileReachTheirMethods)
{
    // The first notice refers to the Saw component, the second only to its object; in both cases
    // the method is found by its name.
    assets.Resource("Prefabs/Ring.prefab.json", R"({
        "name": "Ring",
        "children": [
            {"name": "CutPath", "components": [{"type": "Engine::SplinePath", "m_interpolation": "Linear",
                "m_points": [[0, 0, 0], [0, 0, 1], [0, 0, 2]]}]},
            {"name": "Chainsaw", "components": [
                {"type": "Saw"},
                {"type": "Engine::SplineController", "m_spline": {"ref": "CutPath:SplinePath"},
                 "m_speed": 10, "m_onControlPointPassed": [{"target": {"ref": "Chainsaw:Saw"}, "method": "OnCPChanged"}],
                 "m_onEndReached": [{"target": {"ref": "Chainsaw"}, "method": "CutFinished"}]}]}
        ]
    })");
    GameObject& ring = Engine::Instantiate(Engine::Resources::Load<GameObject>("Prefabs/Ring"));
    world.Step(2);
    EXPECT_TRUE(log.Warnings().empty()) << ::testing::PrintToString(log.Warnings());
    // Read from the instance's own Saw, so the references in the file must lead to the instance's
    // parts. At speed 10 and 0.1 seconds a frame it reaches point 1 first, then point 2 together
    // with the end.
    EXPECT_EQ(ring.Transform().Find("Chainsaw")->GameObject().GetComponent<Saw>()->calls,
              (Strings{"cp 1", "cp 2", "end"})); // one unit a frame: one point, then the last and the end
}

TEST_F(SplineControllerTest, AHandlerThatGivesANewPathStartsOver)
{
    Ride();
    GameObject& next = GameObject::Create("Next");
    SplinePath& second = next.AddComponent<SplinePath>();
    second.AddControlPoint({0.0f, 0.0f, 10.0f});
    second.AddControlPoint({0.0f, 0.0f, 11.0f});
    // Changes the controller from inside its own notice, while it is still working through the
    // frame. What is left of the 10-unit step must not carry over to the new path, which is only 1
    // unit long and would be finished at once.
    controller->OnEndReached().AddListener(
        [&]
        {
            controller->SetSpeed(0.0f);
            controller->SetPosition(0.0f);
            controller->SetSpline(&second);
        });
    controller->SetSpeed(100.0f);
    world.Step(3);
    EXPECT_EQ(calls, (Strings{"cp 1", "cp 2", "cp 3", "end"}));
    EXPECT_TRUE(Near(SawPosition(), {0.0f, 0.0f, 10.0f})); // held at the new path's start
}

TEST_F(SplineControllerTest, APathWithFewerThanTwoPointsWarnsAndRidersStayPut)
{
    assets.Resource("Prefabs/Stub.prefab.json", R"({
        "name": "Stub",
        "children": [{"name": "CutPath", "components": [{"type": "Engine::SplinePath", "m_points": [[1, 2, 3]]}]}]
    })");
    GameObject& stub = Engine::Instantiate(Engine::Resources::Load<GameObject>("Prefabs/Stub"));
    SplinePath& stubPath = *stub.Transform().Find("CutPath")->GameObject().GetComponent<SplinePath>();
    GameObject& rider = GameObject::Create("Rider");
    // Placed away from the stub's only point, so a rider that snapped to it would be noticed.
    rider.Transform().SetPosition({9.0f, 9.0f, 9.0f});
    SplineController& c = rider.AddComponent<SplineController>();
    c.SetSpline(&stubPath);
    // A path of length 0 could be taken as already finished; the empty list below shows that no
    // end is reported for it.
    c.OnEndReached().AddListener([&] { calls.push_back("end"); });
    world.Step(3);
    EXPECT_TRUE(Near(rider.Transform().Position(), {9.0f, 9.0f, 9.0f}));
    EXPECT_TRUE(calls.empty());
    const Strings warnings = log.Warnings();
    ASSERT_EQ(warnings.size(), 1u); // once, not every frame
    // The warning has to name the object by its path in the hierarchy, including the suffix given
    // to instances, so that the faulty path can be found in a scene.
    EXPECT_TRUE(
        AssetTestKit::ContainsAll(warnings[0], {"Stub(Clone)/CutPath\"", "1 control point", "at least two"}));
    EXPECT_FLOAT_EQ(stubPath.Length(), 0.0f);
}
} // namespace
