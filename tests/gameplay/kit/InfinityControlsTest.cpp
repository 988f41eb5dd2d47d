/*
 * Simulates a finger drag and checks both the direction the controls report and the way the
 * physics body moves. The reported direction follows the drag in both modes, while inversion turns
 * only the resulting velocity around. Each case presses, drags, steps the physics and then
 * releases in a new world.
 */
#include "gameplay/kit/InfinityControls.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

namespace
{
using Engine::Vec2;
using Engine::Vec3;

TEST(InfinityControls, PushesTheBodyAlongTheDragOrAgainstItWhenInverted)
{
    struct Case
    {
        InfinityControls::Direction direction;
        Vec2 drag;          // pixels on a 720 x 1280 screen
        Vec3 moveDirection; // screen right is world X, screen up is world Z
        Vec3 velocitySign;
    };
    const Case cases[] = {
        {InfinityControls::Direction::NON_INVERT, {200.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {InfinityControls::Direction::INVERT, {200.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
        {InfinityControls::Direction::NON_INVERT, {0.0f, 300.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}},
        {InfinityControls::Direction::INVERT, {0.0f, -300.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        // A new world per case keeps velocity from an earlier case out of the sign checks.
        Engine::Testing::World world;
        Engine::GameObject& object = Engine::GameObject::Create("Ball");
        object.AddComponent<Engine::BoxCollider>();
        auto& body = object.AddComponent<Engine::Rigidbody>();
        // Gravity would add downward velocity and break the check that the Y axis stays at zero.
        body.SetUseGravity(false);
        auto& controls = object.AddComponent<InfinityControls>();
        controls.SetDirection(c.direction);
        world.Step();

        const Vec2 start{360.0f, 640.0f};
        Engine::Input::State().PressButton(0, start);
        // The press needs a frame of its own, so that the drag is measured from the start point.
        world.Step();
        Engine::Input::State().MovePointer(start + c.drag, 0);
        world.Step(10);
        const Vec3 direction = controls.GetMoveDirecrtion();
        for (int axis = 0; axis < 3; ++axis)
        {
            // The direction has unit length whatever the drag distance: 200 and 300 pixels both
            // give 1.
            EXPECT_NEAR(direction[axis], c.moveDirection[axis], 1e-4f) << axis;
            const float v = body.Velocity()[axis];
            if (c.velocitySign[axis] == 0.0f)
                EXPECT_NEAR(v, 0.0f, 1e-4f) << axis;
            else
                EXPECT_GT(v * c.velocitySign[axis], 0.0f) << axis;
        }

        Engine::Input::State().ReleaseButton(0, start + c.drag);
        world.Step(2);
        EXPECT_EQ(controls.GetMoveDirecrtion(), Vec3{0.0f}) << "no push without a finger";
    }
}
} // namespace
