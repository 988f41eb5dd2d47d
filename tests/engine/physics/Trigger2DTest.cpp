/*
 * Checks 2D colliders on two levels. The table test hands hand-made world shapes straight to the
 * overlap function, with no world running. The other tests put colliders on objects, move, scale,
 * turn or switch them, step the world and compare the recorded events. Overlaps are noticed in a
 * step, while switching a collider off reports its exit at once. Taking the events empties the
 * record, so each comparison covers only what happened since the one before.
 */
#include "PhysicsTestKit.h"

#include "engine/math/Math.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"

#include <gtest/gtest.h>

#include <string>

using namespace PhysicsTestKit;
using Engine::Vec2;
using Engine::Vec3;

namespace
{
// Fills in the fields of a circle, including the upright bounds around it; the box fields keep
// whatever their defaults are.
Engine::Collider2D::WorldShape Circle(Vec2 center, float radius)
{
    Engine::Collider2D::WorldShape s;
    s.circle = true;
    s.center = center;
    s.radius = radius;
    s.min = center - Vec2(radius);
    s.max = center + Vec2(radius);
    return s;
}

// Half is measured along the box's own axes, before it is turned counter-clockwise by the given
// degrees.
Engine::Collider2D::WorldShape Box(Vec2 center, Vec2 half, float degrees = 0.0f)
{
    Engine::Collider2D::WorldShape s;
    s.circle = false;
    s.center = center;
    s.halfSize = half;
    const float a = glm::radians(degrees);
    s.axisX = {std::cos(a), std::sin(a)};
    // The x axis turned a quarter, so the two stay perpendicular and of unit length.
    s.axisY = {-s.axisX.y, s.axisX.x};
    // Half extents of the upright bounds: on each world axis, the shares of both box axes are
    // added up. A half size of (1, 1) turned by 45 degrees reaches 1.414 each way, and (1, 0.1)
    // turned by 90 reaches (0.1, 1).
    const Vec2 reach{half.x * std::abs(s.axisX.x) + half.y * std::abs(s.axisY.x),
                     half.x * std::abs(s.axisX.y) + half.y * std::abs(s.axisY.y)};
    s.min = center - reach;
    s.max = center + reach;
    return s;
}
} // namespace

TEST(Collider2DOverlap, ShapesOverlapOnlyWhereTheyReallyMeet)
{
    struct Case
    {
        const char* what;
        Engine::Collider2D::WorldShape a, b;
        bool overlaps;
    };
    // The near misses show that bounds are not enough: the circle at (1.3, 1.3) is 0.424 from the
    // corner with a radius of 0.4, though the bounds overlap. The thin box turned upright is 0.2
    // from the circle of radius 0.3, but lying flat it is 0.7 away.
    const Case cases[] = {
        {"circles apart", Circle({0, 0}, 1), Circle({2.5f, 0}, 1), false},
        {"circles overlapping", Circle({0, 0}, 1), Circle({1.5f, 1.0f}, 1), true},
        {"circles touching do not", Circle({0, 0}, 1), Circle({2, 0}, 1), false},
        {"circle inside a box", Circle({0.1f, 0.1f}, 0.05f), Box({0, 0}, {1, 1}), true},
        {"circle beside a box's corner, boxes of both overlapping", Circle({1.3f, 1.3f}, 0.4f),
         Box({0, 0}, {1, 1}), false},
        {"circle reaching a box's edge", Circle({1.3f, 0.0f}, 0.4f), Box({0, 0}, {1, 1}), true},
        {"circle against a turned box", Box({0, 0}, {1, 0.1f}, 90.0f), Circle({0.3f, 0.8f}, 0.3f), true},
        {"the same box unturned", Box({0, 0}, {1, 0.1f}), Circle({0.3f, 0.8f}, 0.3f), false},
        {"boxes overlapping", Box({0, 0}, {1, 1}), Box({1.5f, 0.5f}, {1, 1}), true},
        {"a diamond's tip short of a square's corner", Box({0, 0}, {1, 1}), Box({2.5f, 2.5f}, {1, 1}, 45.0f),
         false},
        {"a diamond's tip into a square's side", Box({0, 0}, {1, 1}), Box({2.3f, 0.0f}, {1, 1}, 45.0f), true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Engine::Collider2D::Overlaps(c.a, c.b), c.overlaps) << c.what;
        // The answer may not depend on the order, which matters most where a circle meets a box.
        EXPECT_EQ(Engine::Collider2D::Overlaps(c.b, c.a), c.overlaps) << c.what << " (swapped)";
    }
}

TEST_F(PhysicsTest, TriggerCirclesReportEnterAndExitInThePlaneWhateverTheirDepth)
{
    auto& circle = Spawn("circle", Vec3{0.0f}).AddComponent<Engine::CircleCollider2D>();
    circle.SetIsTrigger(true);
    Engine::GameObject& card = Spawn("card", {3.0f, 0.0f, -5.0f}); // z does not count
    card.AddComponent<Engine::BoxCollider2D>();
    world.Step(2);
    EXPECT_EQ(Take(), Events{});

    card.Transform().SetPosition({0.9f, 0.0f, 7.0f}); // its left edge 0.4 from the circle's centre
    world.Step();
    EXPECT_EQ(Take(), (Events{"circle.Enter2D(card)", "card.Enter2D(circle)"}));
    world.Step(3);
    EXPECT_EQ(Take(), Events{});

    card.Transform().SetLocalScale({0.5f, 1.0f, 1.0f}); // narrower: its left edge now 0.65 away
    world.Step();
    EXPECT_EQ(Take(), (Events{"circle.Exit2D(card)", "card.Exit2D(circle)"}));

    // The centre moves to 0.3, so the card's edge is 0.35 away and within the radius again,
    // without the object itself moving.
    circle.SetOffset({0.3f, 0.0f});
    world.Step();
    EXPECT_EQ(Take(), (Events{"circle.Enter2D(card)", "card.Enter2D(circle)"}));

    circle.SetEnabled(false); // leaving reports at once
    EXPECT_EQ(Take(), (Events{"circle.Exit2D(card)", "card.Exit2D(circle)"}));
    world.Step(2);
    EXPECT_EQ(Take(), Events{});
    // The exit ended the pair, so the overlap that is still there counts as a new enter in the
    // next step.
    circle.SetEnabled(true);
    world.Step();
    EXPECT_EQ(Take(), (Events{"circle.Enter2D(card)", "card.Enter2D(circle)"}));
}

TEST_F(PhysicsTest, TwoSolid2DCollidersDoNotReport)
{
    // The two overlap, but neither is a trigger, so silence here is not due to distance.
    Spawn("a", Vec3{0.0f}).AddComponent<Engine::CircleCollider2D>();
    Spawn("b", Vec3{0.1f}).AddComponent<Engine::BoxCollider2D>();
    world.Step(2);
    EXPECT_EQ(Take(), Events{});
}

TEST_F(PhysicsTest, A2DBoxTurnsWithItsTransform)
{
    auto& bar = Spawn("bar", Vec3{0.0f}).AddComponent<Engine::BoxCollider2D>();
    bar.SetSize({2.0f, 0.2f});
    bar.SetIsTrigger(true);
    Engine::GameObject& dot = Spawn("dot", {0.3f, 0.8f, 0.0f});
    dot.AddComponent<Engine::CircleCollider2D>().SetRadius(0.3f);
    world.Step();
    EXPECT_EQ(Take(), Events{});
    // Lying flat, the bar's upper edge is 0.7 below the dot's centre; upright, its side is 0.2
    // away, inside the dot's radius of 0.3.
    bar.Transform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    world.Step();
    EXPECT_EQ(Take(), (Events{"bar.Enter2D(dot)", "dot.Enter2D(bar)"}));
}
