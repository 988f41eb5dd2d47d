/*
 * Plays named states through the UI animator on a small controller and checks the resulting
 * position, the current name and the finished callbacks. The controller owns the states that can
 * play, while the UI animator keeps its own list of names it accepts, and a request has to pass
 * both. The clips move x along a straight line, so a position or a progress can be worked out from
 * the time stepped.
 */
#include "core/ui/UIAnimator.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/testing/World.h"
#include "framework/FrameworkTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace
{
using PXCore::UI::UIAnimator;

// Makes a clip that moves x evenly from one value to the other over its length in seconds. Equal
// values hold x still, as the idle clip does.
std::unique_ptr<Engine::AnimationClip> MoveX(float length, float from, float to)
{
    auto clip = std::make_unique<Engine::AnimationClip>();
    clip->SetCurve("", "Engine::Transform", "localPosition.x",
                   Engine::AnimationCurve::Linear(0.0f, from, length, to));
    clip->SetLength(length);
    return clip;
}

// One layer: "Idle" (the default, x held at 0), "Move" (x 0 -> 10 in 0.5 s) and "Slide" (x 0 -> 10 in
// 1 s, an offset when the state says so).
struct UIAnimatorTest : ::testing::Test
{
    Engine::Testing::World world{0.01};
    // The controller is given plain pointers to these clips, so the fixture keeps them alive.
    std::unique_ptr<Engine::AnimationClip> idle = MoveX(1.0f, 0.0f, 0.0f);
    std::unique_ptr<Engine::AnimationClip> move = MoveX(0.5f, 0.0f, 10.0f);
    std::unique_ptr<Engine::AnimationClip> slide = MoveX(1.0f, 0.0f, 10.0f);
    std::unique_ptr<Engine::AnimatorController> controller = std::make_unique<Engine::AnimatorController>();
    Engine::GameObject* object = nullptr;
    Engine::Animator* animator = nullptr;
    UIAnimator* ui = nullptr;
    int finished = 0;

    UIAnimatorTest()
    {
        PXCore::RegisterFrameworkTypes();
        const int32_t layer = controller->AddLayer("Base Layer");
        controller->AddState(layer, "Idle", idle.get());
        controller->AddState(layer, "Move", move.get());
        controller->AddState(layer, "Slide", slide.get());
        object = &Engine::GameObject::Create("Switch");
        animator = &object->AddComponent<Engine::Animator>();
        animator->SetController(controller.get());
        ui = &object->AddComponent<UIAnimator>();
        // "Idle" is left out of this list on purpose, so that a test can ask for a state that only
        // the controller knows.
        ui->AddState("Move");
        ui->AddState("Slide");
        // A second "Move" adds nothing: the list keeps two entries.
        ui->AddState("Move");
        // Lets the state machine run once, so that tests start from an animator already in its
        // default state.
        world.Step();
    }
    float X() const { return object->Transform().LocalPosition().x; }
    std::function<void()> Count()
    {
        return [this] { ++finished; };
    }
};

TEST_F(UIAnimatorTest, TheFinishedCallbackRunsOnceWhenThePlayEnds)
{
    ui->PlayAnimation("Move", Count());
    // The clip lasts 0.5 s: at 0.3 s it is still running, and at 0.6 s it has ended.
    world.StepSeconds(0.3);
    EXPECT_EQ(ui->GetCurrentAnim(), "Move");
    EXPECT_EQ(finished, 0);
    world.StepSeconds(0.3);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(X(), 10.0f, 1e-3f);
    // Another second at the end pose must not call back again.
    world.StepSeconds(1.0);
    EXPECT_EQ(finished, 1);
}

TEST_F(UIAnimatorTest, RequestsThatFailACheckNeverCallBack)
{
    ui->PlayAnimation("Missing", Count());
    ui->PlayAnimation("Idle", Count()); // the controller has it, the list does not
    // The object and then the animator are switched off only while the request is made. Both are
    // on again before time passes, so a request that had merely been put off would show up as a
    // callback.
    object->SetActive(false);
    ui->PlayAnimation("Move", Count());
    object->SetActive(true);
    animator->SetEnabled(false);
    ui->PlayAnimation("Move", Count());
    animator->SetEnabled(true);
    world.StepSeconds(1.0);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(ui->GetCurrentAnim(), "");
}

TEST_F(UIAnimatorTest, CheckingFirstSkipsTheStateAlreadyPlayingAndAReplacedCallbackIsDropped)
{
    int first = 0;
    ui->PlayAnimation("Slide", [&] { ++first; });
    ui->PlayAnimation("Move", Count()); // replaces the pending one before it started
    world.StepSeconds(0.3);
    // The last argument asks for the check first. "Move" has been playing for 0.3 s, so the whole
    // request is skipped, its callback included; adding 100 would tell that callback from the
    // replaced one, which adds 1.
    ui->PlayAnimation(
        "Move", [&] { first += 100; }, 0.0f, true);
    // Brings the play to 0.6 s, past its end at 0.5 s. Had it restarted at 0.3 s, it would run
    // until 0.8 s and nothing would have finished yet.
    world.StepSeconds(0.3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(finished, 1) << "no restart: the play ended on its first schedule";
}

TEST_F(UIAnimatorTest, ACrossFadeBlendsAndAStartTimeSkipsAhead)
{
    // The third argument is the start as a share of the clip. Two steps add at most 0.02 on a clip
    // of 1 s, which the tolerance covers.
    ui->PlayAnimation("Slide", {}, 0.5f);
    world.Step(2);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 0.05f);
    // The last argument is the length of the cross fade, and two steps are far too few to complete
    // it.
    ui->PlayAnimation("Move", {}, 0.0f, false, 0.25f);
    world.Step(2);
    EXPECT_TRUE(animator->IsInTransition(0));
}

TEST_F(UIAnimatorTest, ARelativeStateAnimatesAnOffsetFromWhereTheElementStood)
{
    PXCore::UI::UIAnimState offset;
    offset.animationName = "Offset";
    // With this set, the clip's x is added to the position where the element stood and does not
    // replace it.
    offset.isPositionRelative = true;
    controller->AddState(0, "Offset", slide.get());
    ui->AddState(offset);
    object->Transform().SetLocalPosition({100.0f, 20.0f, -5.0f}); // moved by the layout first
    ui->PlayAnimation("Offset");
    // Halfway through, the clip gives 5, so x is 100 + 5 = 105. One step moves it by 0.1, so the
    // tolerance allows for three steps.
    world.StepSeconds(0.5);
    EXPECT_NEAR(X(), 105.0f, 0.3f);
    world.StepSeconds(1.0);
    // The clip has ended at 10. Adding that to the last result in each frame, and not to the
    // starting 100, would push x further and further.
    EXPECT_NEAR(X(), 110.0f, 1e-3f) << "holds the end pose, no drift";
    // The clip writes x only: y and z are not offsets and keep their value frame after frame.
    EXPECT_EQ(object->Transform().LocalPosition().y, 20.0f);
    EXPECT_EQ(object->Transform().LocalPosition().z, -5.0f);

    // A stopped state machine writes nothing, so nothing is offset any more.
    ui->StopAnimator();
    // If the offset were still added after the stop, x would leave 110 here.
    world.StepSeconds(0.5);
    EXPECT_NEAR(X(), 110.0f, 1e-3f);
    EXPECT_EQ(object->Transform().LocalPosition().y, 20.0f);
    EXPECT_EQ(object->Transform().LocalPosition().z, -5.0f);
}

TEST_F(UIAnimatorTest, TheStateListKeepsNamesUniqueAndRenamesByIndex)
{
    ASSERT_EQ(ui->GetAnimationList().size(), 2u);
    EXPECT_TRUE(ui->HasAnimationStateWithName("Slide"));
    EXPECT_FALSE(ui->HasAnimationStateWithName("slide"));
    // Index 1 is "Slide", the second name added. Lookups by hash and by name must both follow the
    // change.
    ui->ChangeAnimaState(1, "Glide");
    EXPECT_EQ(ui->GetAnimStateFromAnimationNameHash(Engine::Animator::StringToHash("Glide"))->animationName,
              "Glide");
    EXPECT_FALSE(ui->GetAnimStateFromAnimationName("Slide"));
    // The list has two entries, so index 2 is the first one out of range.
    EXPECT_THROW(ui->ChangeAnimaState(2, "Nope"), std::out_of_range);
}
} // namespace
