/*
 * Drives an Animator through a controller built in code and checks its state, blending, events and
 * layers. Time moves either through world steps of 0.1 s, which run the engine's frame, or through
 * direct Update calls with a chosen delta. Play and CrossFade only place a request that the next
 * update carries out, so the tests update before they look at the result. Changes to a controller
 * or clip are followed by another SetController, which also returns the animator to its default
 * state.
 */
#include "AnimationTestKit.h"

#include "../assets/AssetTestKit.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using AnimationTestKit::Receiver;
using Engine::AnimationClip;
using Engine::Animator;
using Engine::AnimatorController;
using Engine::GameObject;
using Strings = std::vector<std::string>;

// One layer: "Idle" (x 0 -> 10 over 1 s) and "Move" (x 100 -> 200 over 2 s), both not looping.
class AnimatorTest : public ::testing::Test
{
protected:
    // The types are registered before any component is added, and the controller is complete
    // before the animator receives it. Idle is added first and so becomes the default state. The x
    // ranges of the two clips do not overlap, so a position tells which one is playing.
    AnimatorTest()
    {
        AnimationTestKit::RegisterTypes();
        idleClip = AnimationTestKit::MoveX(1.0f, 0.0f, 10.0f);
        moveClip = AnimationTestKit::MoveX(2.0f, 100.0f, 200.0f);
        controller = std::make_unique<AnimatorController>();
        controller->SetName("Saw");
        const int32_t layer = controller->AddLayer("Base Layer");
        idle = controller->AddState(layer, "Idle", idleClip.get());
        move = controller->AddState(layer, "Move", moveClip.get());
        object = &GameObject::Create("Saw");
        receiver = &object->AddComponent<Receiver>();
        animator = &object->AddComponent<Animator>();
        animator->SetController(controller.get());
    }

    float X() const { return object->Transform().LocalPosition().x; }
    // Counts in clip lengths, not seconds: half a second into the two-second Move reads 0.25.
    float Normalized() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }
    bool CurrentIs(const char* name) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(name); }

    AssetTestKit::LogRecorder log;
    // Ten steps make one second, the length of Idle.
    Engine::Testing::World world{0.1};
    std::unique_ptr<AnimationClip> idleClip;
    std::unique_ptr<AnimationClip> moveClip;
    std::unique_ptr<AnimatorController> controller;
    int32_t idle = 0;
    int32_t move = 0;
    GameObject* object = nullptr;
    Receiver* receiver = nullptr;
    Animator* animator = nullptr;
};

// Normalized time keeps counting after the clip has ended, while the pose stays at the last key.
// At speed 2, one second of frames gives 2 while x stays at 10.
TEST_F(AnimatorTest, NormalizedTimeCountsClipLengthsAtTheAnimatorsSpeed)
{
    for (const float speed : {1.0f, 2.0f})
    {
        // The explicit start time forces a restart; without it, a Play of the current state would
        // let it run on from the first round.
        animator->Play("Idle", 0, 0.0f);
        animator->SetSpeed(speed);
        world.Step(10); // one second of frames through the animation phase
        EXPECT_NEAR(Normalized(), speed, 1e-4f) << "speed " << speed;
        EXPECT_NEAR(X(), 10.0f, 1e-4f) << "a clip that does not loop holds its end";
    }
    // The speed is still 2 from the last round, so half a second adds 1 to the 2 already reached.
    world.Step(5);
    EXPECT_NEAR(Normalized(), 3.0f, 1e-4f); // keeps growing past the end
}

TEST_F(AnimatorTest, PlayTakesEffectAtTheNextUpdate)
{
    animator->Update(0.5f);
    EXPECT_NEAR(X(), 5.0f, 1e-4f);
    animator->Play("Move");
    EXPECT_TRUE(CurrentIs("Idle")); // requested, not yet current
    animator->Update(0.5f);
    EXPECT_TRUE(CurrentIs("Move"));
    EXPECT_NEAR(Normalized(), 0.25f, 1e-5f); // started at 0 and advanced in the same update
    EXPECT_NEAR(X(), 125.0f, 1e-3f);

    animator->Play("Move"); // already playing with the default time: goes on where it is
    animator->Update(0.5f);
    EXPECT_NEAR(Normalized(), 0.5f, 1e-5f);
    animator->Play("Base Layer.Move", 0, 0.0f); // full path, restarted
    // A zero delta carries out the request without moving time, so the restart can be seen at
    // exactly 0.
    animator->Update(0.0f);
    EXPECT_NEAR(Normalized(), 0.0f, 1e-5f);
}

// Idle must run on undisturbed: two updates of 0.25 s add up to 0.5 of its one second.
TEST_F(AnimatorTest, PlayingAMissingStateWarnsAndChangesNothing)
{
    animator->Update(0.25f);
    animator->Play("Nope");
    animator->Update(0.25f);
    EXPECT_TRUE(CurrentIs("Idle"));
    EXPECT_NEAR(Normalized(), 0.5f, 1e-5f);
    const Strings warnings = log.Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(AssetTestKit::ContainsAll(warnings[0], {"\"Saw\"", "\"Nope\"", "no such state", "stays"}));
    animator->CrossFade("Nope", 0.5f);
    // Read before another update, so the warning comes from the CrossFade call itself.
    EXPECT_EQ(log.Warnings().size(), 2u);
    EXPECT_FALSE(animator->IsInTransition(0));
}

// The fade length is a share of the source clip, not of the destination: 0.5 of Idle's one second
// is 0.5 s, where Move's two seconds would make it a full second. After 0.1 s the destination
// weighs 0.1 / 0.5 = 0.2.
TEST_F(AnimatorTest, CrossFadeKeepsTheSourceCurrentUntilTheBlendEnds)
{
    animator->CrossFade("Move", 0.5f); // half of Idle's one second
    animator->Update(0.1f);
    EXPECT_TRUE(CurrentIs("Idle"));
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Move"));
    // 0.1 s in: Idle at x 1 weighs 0.8, Move at x 105 weighs 0.2.
    EXPECT_NEAR(X(), 0.8f * 1.0f + 0.2f * 105.0f, 1e-3f);
    const std::vector<Engine::AnimatorClipInfo> clips = animator->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip, idleClip.get());
    EXPECT_NEAR(clips[0].weight, 0.8f, 1e-5f);

    // Had this call restarted the fade, the fifth update below would not finish it.
    animator->CrossFade("Move", 0.5f); // already the destination: the blend goes on
    for (int i = 0; i < 3; ++i)
    {
        animator->Update(0.1f);
        EXPECT_TRUE(CurrentIs("Idle")) << "after " << (i + 2) << " updates";
    }
    // The fifth update completes the 0.5 s. Move has been running since the fade began, so it
    // stands at 0.5 / 2 = 0.25.
    animator->Update(0.1f);
    EXPECT_TRUE(CurrentIs("Move"));
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_NEAR(Normalized(), 0.25f, 1e-4f); // the destination ran through the blend
    EXPECT_NEAR(X(), 125.0f, 1e-3f);
}

TEST_F(AnimatorTest, ExitTimeTransitionsMoveToTheNextState)
{
    struct Case
    {
        float duration;
        float firstUpdate; // seconds that cross the exit time
        bool blending;
    };
    for (const Case c : {Case{0.0f, 1.2f, false}, Case{0.5f, 1.2f, true}})
    {
        controller = std::make_unique<AnimatorController>();
        const int32_t layer = controller->AddLayer("Base Layer");
        const int32_t a = controller->AddState(layer, "Idle", idleClip.get());
        const int32_t b = controller->AddState(layer, "Move", moveClip.get());
        AnimatorController::Transition transition;
        transition.to = b;
        transition.exitTime = 1.0f;
        transition.duration = c.duration;
        controller->AddTransition(layer, a, transition);
        // Starts again from Idle at time 0, so the second case does not begin in the Move state
        // left by the first.
        animator->SetController(controller.get());

        animator->Update(c.firstUpdate);
        EXPECT_EQ(animator->IsInTransition(0), c.blending) << "duration " << c.duration;
        if (c.blending)
        {
            EXPECT_TRUE(CurrentIs("Idle"));
            animator->Update(0.4f); // the half-second blend started 0.2 s ago
        }
        EXPECT_TRUE(CurrentIs("Move")) << "duration " << c.duration;
        // The destination started at the exit moment, not at the frame's start.
        EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, c.blending ? 0.3f : 0.1f, 1e-4f);
    }
}

// The events are added out of order on purpose; they must still fire by time.
TEST_F(AnimatorTest, EventsFireOncePerPassInTimeOrderEvenWhenAFrameSkipsSeveral)
{
    auto clip = AnimationTestKit::MoveX(1.0f, 0.0f, 1.0f, true);
    clip->AddEvent(AnimationTestKit::Call(0.75f, "Hit"));
    clip->AddEvent(AnimationTestKit::CallWith(0.25f, "Count", 1));
    clip->AddEvent(AnimationTestKit::CallWith(0.5f, "Count", 2));
    controller->AddState(0, "Loop", clip.get());
    animator->SetController(controller.get()); // rebuilt: back to the default state
    animator->Play("Loop");

    world.Step(10); // 0.1 s frames: one pass
    EXPECT_EQ(receiver->calls, (Strings{"Count 1", "Count 2", "Hit"}));
    receiver->calls.clear();
    // The next event is due at 1.25, just beyond this stretch.
    world.Step(2); // 1.0 -> 1.2: nothing due
    EXPECT_TRUE(receiver->calls.empty());

    animator->Update(2.1f); // 1.2 -> 3.3 in one jump: the rest of loop 2, all of loop 3, part of loop 4
    // The jump passes 1.25, 1.5 and 1.75, then 2.25, 2.5 and 2.75, and last 3.25, which makes
    // seven calls.
    EXPECT_EQ(receiver->calls,
              (Strings{"Count 1", "Count 2", "Hit", "Count 1", "Count 2", "Hit", "Count 1"}));
}

// An animator runs only while it is enabled and its object is active; losing either one stops both
// time and events.
TEST_F(AnimatorTest, ADisabledAnimatorNeitherAdvancesNorFiresEvents)
{
    idleClip->AddEvent(AnimationTestKit::Call(0.5f, "Hit"));
    animator->SetController(controller.get());
    world.Step(3);
    animator->SetEnabled(false);
    // These five frames would have carried Idle from 0.3 past its event at 0.5.
    world.Step(5);
    animator->Update(1.0f); // by hand: still nothing
    EXPECT_NEAR(Normalized(), 0.3f, 1e-4f);
    EXPECT_NEAR(X(), 3.0f, 1e-3f);
    EXPECT_TRUE(receiver->calls.empty());

    object->SetActive(false);
    animator->SetEnabled(true); // enabled on an inactive object: still not live
    world.Step(5);
    EXPECT_TRUE(receiver->calls.empty());

    object->SetActive(true); // enabling again starts the default state over
    // Checked before any step, so the reset happens on activation itself and not in the next
    // frame.
    EXPECT_NEAR(Normalized(), 0.0f, 1e-6f);
    // Five frames land on the event's time of 0.5, which is enough to fire it.
    world.Step(5);
    EXPECT_EQ(receiver->calls, (Strings{"Hit"}));
}

// A state answers to its short name and to its path with the layer in front, each with a hash of
// its own.
TEST_F(AnimatorTest, StateHashesAreCrc32OfTheNames)
{
    EXPECT_EQ(Animator::StringToHash("The quick brown fox jumps over the lazy dog"), 0x414FA339);
    EXPECT_EQ(Animator::StringToHash(""), 0);
    // No update has run yet; the default state is current as soon as the controller is set.
    const Engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Idle"));
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsName("Base Layer.Idle"));
    EXPECT_FALSE(info.IsName("Move"));
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Move")));
    animator->Play(Animator::StringToHash("Move"));
    animator->Update(0.0f);
    EXPECT_TRUE(CurrentIs("Move"));
    // The controller has a single layer, so index 1 is out of range.
    EXPECT_THROW(animator->GetCurrentAnimatorStateInfo(1), std::out_of_range);
}

// The object has a Receiver, but that has no method called "Missing". One update of 3 s passes the
// event in three loops and must still log a single warning.
TEST_F(AnimatorTest, EventsWithoutAReceiverWarnOnceAndTheClipPlaysOn)
{
    idleClip->AddEvent(AnimationTestKit::Call(0.2f, "Missing"));
    idleClip->SetLooping(true);
    animator->SetController(controller.get());
    animator->Update(3.0f);
    const Strings warnings = log.Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(AssetTestKit::ContainsAll(warnings[0], {"\"MoveX\"", "\"Missing\"", "\"Saw\""}));
    EXPECT_NEAR(Normalized(), 3.0f, 1e-5f);
}

// The world keeps stepping at time scale 0, but scaled time does not advance. In unscaled mode the
// same five frames count as 0.5 s.
TEST_F(AnimatorTest, UnscaledAnimatorsPlayOnWhileTimeStands)
{
    Engine::Time::SetTimeScale(0.0f);
    world.Step(5);
    EXPECT_NEAR(Normalized(), 0.0f, 1e-6f);
    animator->SetUpdateMode(Animator::UpdateMode::UnscaledTime);
    world.Step(5);
    EXPECT_NEAR(Normalized(), 0.5f, 1e-4f);
}

// A layer blends from the result below it towards its own value, and only for properties its
// current clip animates.
TEST_F(AnimatorTest, HigherLayersCoverLowerOnesByTheirWeight)
{
    auto up = std::make_unique<AnimationClip>();
    up->SetCurve("", "", "localPosition.y", Engine::AnimationCurve::Constant(0.0f, 1.0f, 8.0f));
    auto right = AnimationTestKit::MoveX(1.0f, 50.0f, 50.0f);
    const int32_t overlay = controller->AddLayer("Overlay", 0.5f);
    // Added first, so the overlay plays Up from the start and touches nothing but y.
    controller->AddState(overlay, "Up", up.get());
    controller->AddState(overlay, "Right", right.get());
    animator->SetController(controller.get());
    // No lower layer animates y, so this own value is the base: 2 + 0.5 * (8 - 2) = 5.
    object->Transform().SetLocalPosition({0.0f, 2.0f, 0.0f});

    animator->Update(0.5f);
    EXPECT_NEAR(X(), 5.0f, 1e-4f);                                   // the overlay leaves x alone
    EXPECT_NEAR(object->Transform().LocalPosition().y, 5.0f, 1e-4f); // half-way from the own 2 to 8
    // The second argument picks the layer, so Idle runs on below. At 0.6 s it gives x = 6, and a
    // quarter of the way to 50 is 17.
    animator->Play("Right", 1);
    animator->SetLayerWeight(1, 0.25f);
    animator->Update(0.1f);
    EXPECT_NEAR(X(), 6.0f + 0.25f * (50.0f - 6.0f), 1e-3f);
}
} // namespace
