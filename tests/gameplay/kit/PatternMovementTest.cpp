/*
 * Steps pattern movements through a simulated world and compares where their object stands after
 * known numbers of frames, and how often and with what leftover time the finish callback runs.
 * PatternFixture sets up one mover and collects the leftovers; PatternChain builds on it, putting
 * several movements and a Pattern on one object and logging which movement is current. Movements
 * advance in world.Step, so the tests configure first, then play, step and look. Durations are in
 * seconds and chosen against the 1/8 s frame.
 */
#include "gameplay/kit/PatternMovement.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "gameplay/kit/Pattern.h"
#include "gameplay/kit/Spline.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using Engine::Vec3;
using PXGameplay::Pattern;
using PXGameplay::PatternMovement;
using Type = PatternMovement::TYPE;

// Frames of 1/8 s: every time below is exact in binary, so pass ends land on frames.
class PatternFixture : public ::testing::Test
{
protected:
    PatternFixture() : world(0.125) {}

    // The ends are x = 0 and x = 1, so for a POSITION movement the local x reads directly as the
    // ratio of the pass: 0.375 is three eighths of the way. Starting it is left to the caller or
    // to a Pattern.
    PatternMovement& Move(Engine::GameObject& object, float duration, Type type = Type::POSITION)
    {
        auto& movement = object.AddComponent<PatternMovement>();
        movement.SetPatternType(type);
        movement.SetDuration(duration);
        movement.SetPositionInitial({0, 0, 0});
        movement.SetPositionEnd({1, 0, 0});
        return movement;
    }
    // One entry is added per call, so the size of leftovers counts the callbacks while its values
    // hold the time left over.
    void Finished(float leftover) { leftovers.push_back(leftover); }
    PatternMovement::Callback Recorder() { return {this, &PatternFixture::Finished}; }
    float X(const Engine::GameObject& object) const { return object.Transform().LocalPosition().x; }

    Engine::Testing::World world;
    std::vector<float> leftovers;
};

TEST_F(PatternFixture, PingPongLoopsGoThereBackAndThereThenCallBackOnce)
{
    Engine::GameObject& object = Engine::GameObject::Create("Mover");
    PatternMovement& movement = Move(object, 1.0f);
    // Two loops are two repeats after the first pass, three passes in all, so with ping-pong they
    // end at x = 1, 0 and 1.
    movement.SetLoops(2);
    movement.SetPingPong(true);
    movement.Play(Recorder());
    std::vector<float> passEnds;
    for (int pass = 0; pass < 3; ++pass)
    {
        world.Step(4);
        EXPECT_FLOAT_EQ(X(object), pass == 1 ? 0.5f : 0.5f) << "halfway through pass " << pass;
        world.Step(4);
        passEnds.push_back(X(object));
    }
    EXPECT_EQ(passEnds, (std::vector<float>{1.0f, 0.0f, 1.0f}));
    // Three passes of 1 s take exactly 24 frames, so nothing is left over, and the single entry
    // shows that the first two pass ends did not call back.
    EXPECT_EQ(leftovers, (std::vector<float>{0.0f}));
    EXPECT_FALSE(movement.IsActive());
    // Eight frames are one whole pass, enough for a fourth one to show up as a second callback.
    world.Step(8);
    EXPECT_EQ(leftovers.size(), 1u) << "no more passes";
}

TEST_F(PatternFixture, PhaseReversalAndDelayShapeThePass)
{
    struct Case
    {
        Type type;
        float initialTime;
        bool reversed;
        std::vector<float> xs; // after each frame of one pass
        const char* what;
    };
    // From an initial time of 0.5 the ratio reaches 1.0 in four frames and then climbs from 0 to
    // 0.5 in the other four; the frame on the seam shows 1.0, not 0.
    const Case cases[] = {
        {Type::POSITION,
         0.5f,
         false,
         {0.625f, 0.75f, 0.875f, 1.0f, 0.125f, 0.25f, 0.375f, 0.5f},
         "starts at ratio 0.5, wraps after half a second, ends at 0.5"},
        {Type::POSITION, 0.0f, true, {0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0.25f, 0.125f, 0.0f}, "reversed"},
        {Type::DELAY, 0.0f, false, {3, 3, 3, 3, 3, 3, 3, 3}, "a delay moves nothing"},
    };
    for (const Case& c : cases)
    {
        Engine::GameObject& object = Engine::GameObject::Create("Mover");
        // x = 3 lies outside the path from 0 to 1, so a delay that wrote a position would be
        // noticed.
        object.Transform().SetLocalPosition({3, 0, 0});
        PatternMovement& movement = Move(object, 1.0f, c.type);
        movement.SetInitialTime(c.initialTime);
        movement.SetReversed(c.reversed);
        leftovers.clear();
        movement.Play(Recorder());
        std::vector<float> xs;
        for (size_t frame = 0; frame < c.xs.size(); ++frame)
        {
            world.Step();
            xs.push_back(X(object));
        }
        EXPECT_EQ(xs, c.xs) << c.what;
        EXPECT_EQ(leftovers.size(), 1u) << c.what << ": the pass ends on its last frame";
        Engine::Object::DestroyImmediate(&object);
    }
}

TEST_F(PatternFixture, TheOvershootIsCarriedIntoTheNextLoopAndHandedToTheCallback)
{
    // 0.4375 s passes in 1/8 s frames: each pass ends 1/16 s past its end.
    Engine::GameObject& object = Engine::GameObject::Create("Mover");
    PatternMovement& movement = Move(object, 0.4375f);
    movement.SetLoops(1);
    movement.Play(Recorder());
    // Four frames make 0.5 s, 0.0625 s more than the pass lasts, and that surplus becomes the
    // second pass's starting time.
    world.Step(4);
    EXPECT_TRUE(movement.IsActive());
    EXPECT_FLOAT_EQ(movement.Timer(), 0.0625f) << "the second pass starts 1/16 s in";
    world.Step(3);
    ASSERT_EQ(leftovers.size(), 1u);
    // The sum comes to 0: the 0.0625 s carried in and three frames of 0.125 s are exactly 0.4375
    // s.
    EXPECT_FLOAT_EQ(leftovers[0], 0.0625f + 0.125f * 3 - 0.4375f);
}

TEST_F(PatternFixture, StopWithResetPutsASplineMoverAtTheSplineStart)
{
    Engine::GameObject& pathObject = Engine::GameObject::Create("Path");
    auto& spline = pathObject.AddComponent<PXGameplay::Spline>();
    Engine::GameObject& object = Engine::GameObject::Create("Mover");
    PatternMovement& movement = Move(object, 1.0f, Type::SPLINE);
    movement.SetSpline(&spline);
    movement.SetOrientate(true);
    movement.Play();
    world.Step(4);
    EXPECT_FLOAT_EQ(X(object), 2.5f) << "halfway along the reset spline";
    EXPECT_NEAR(Engine::Math::Distance(object.Transform().Forward(), {1, 0, 0}), 0.0f, 1e-5f)
        << "faces along it";
    movement.Stop(true);
    EXPECT_FALSE(movement.IsActive());
    // The reset goes to the spline's first knot at x = 1, not to the initial position x = 0 that
    // Move has set.
    EXPECT_EQ(object.Transform().LocalPosition(), (Vec3{1, 0, 0}));
    EXPECT_EQ(object.Transform().LocalRotation(), Engine::Math::IdentityQuat());
}

// A pattern of movements A, B, C on one object; each movement's start is written down.
class PatternChain : public PatternFixture
{
protected:
    // Movements are added before the Pattern and in the order of durations, which is the order
    // that Current and Movements count in. Each asks to play at start, so that a test can see the
    // pattern take this over.
    Pattern& Build(std::vector<float> durations, bool pingpong, float offset = 0.0f)
    {
        Engine::GameObject& object = Engine::GameObject::Create("Chain");
        object.SetActive(false); // switched on whole, as a loaded object is
        for (float duration : durations)
            Move(object, duration).SetPlayAtStart(true);
        Pattern& pattern = object.AddComponent<Pattern>();
        pattern.SetPingPong(pingpong);
        pattern.SetTimeOffset(offset);
        object.SetActive(true);
        chain = &object;
        return pattern;
    }
    // (movement, backwards) each frame the current movement changes.
    std::vector<std::pair<int, bool>> Starts(Pattern& pattern, int frames)
    {
        // A pair is logged when it differs from the last one logged: a movement current for two
        // frames gives one entry, while a turn on the same movement, (2, false) to (2, true),
        // gives two.
        std::vector<std::pair<int, bool>> starts;
        for (int frame = 0; frame < frames; ++frame)
        {
            world.Step();
            const std::pair<int, bool> now{pattern.Current(), pattern.BackWards()};
            if (starts.empty() || starts.back() != now)
                starts.push_back(now);
        }
        return starts;
    }
    Engine::GameObject* chain = nullptr;
};

TEST_F(PatternChain, PingPongPlaysForwardsThenBackwardsThenForwardsAgain)
{
    Pattern& pattern = Build({0.25f, 0.25f, 0.25f}, /*pingpong=*/true);
    for (const auto& movement : pattern.Movements())
        EXPECT_FALSE(movement->PlayAtStart()) << "the pattern alone starts its movements";
    const std::vector<std::pair<int, bool>> expected{{0, false}, {1, false}, {2, false}, {2, true},
                                                     {1, true},  {0, true},  {0, false}, {1, false}};
    // Movement order within a frame moves where a start falls, not which comes next.
    std::vector<std::pair<int, bool>> starts = Starts(pattern, 20);
    // At two frames a movement, eight starts need about 16 frames; stepping 20 leaves room, and
    // whatever follows the eighth is cut off before comparing.
    ASSERT_GE(starts.size(), expected.size());
    starts.resize(expected.size());
    EXPECT_EQ(starts, expected);
}

TEST_F(PatternChain, AnOffsetPastTheFirstMovementSkipsItAndStartsTheNextThatFarIn)
{
    Pattern& pattern = Build({1.0f, 1.0f}, /*pingpong=*/false, /*offset=*/1.25f);
    world.Step();
    // The first movement uses up 1 s of the 1.25 s offset, which leaves 0.25 s for the second.
    EXPECT_EQ(pattern.Current(), 1);
    const auto& second = *pattern.Movements()[1];
    EXPECT_FLOAT_EQ(second.Timer(), 0.25f + 0.125f) << "started 0.25 s in, then one frame";
    EXPECT_FLOAT_EQ(X(*chain), 0.375f);
}

TEST_F(PatternChain, MovementsOfNoLengthTakeOnePassAFrame)
{
    // Without the rule each pass would hand its leftover to the next inside the same frame, for ever.
    Pattern& pattern = Build({0.0f, 0.0f}, /*pingpong=*/false, /*offset=*/0.5f);
    // That Step returns is itself a check, since an endless hand-over would hang inside it.
    world.Step(3);
    EXPECT_GE(pattern.Current(), 0);

    Engine::GameObject& object = Engine::GameObject::Create("Alone");
    PatternMovement& endless = Move(object, 0.0f);
    endless.SetLoops(-1);
    endless.Play(Recorder());
    world.Step(3);
    EXPECT_TRUE(endless.IsActive()) << "a negative loop count repeats without end";
    EXPECT_EQ(X(object), 1.0f) << "each pass of no length lands on its end";
}
} // namespace
