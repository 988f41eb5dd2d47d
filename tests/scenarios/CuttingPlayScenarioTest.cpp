#include "framework/FrameworkTypes.h"
#include "game/CameraController.h"
#include "game/Chainsaw.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "game/Sliceable.h"
#include "game/Stump.h"
#include "game/screens/GameScreen.h"
#include "game/screens/LevelCompleteScreen.h"
#include "game/screens/StartScreen.h"
#include "user_interface/ScreenManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/InputSimulator.h"
#include "engine/paths/SplineController.h"
#include "engine/paths/SplinePath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

#include <string>
#include <vector>

namespace
{
struct CuttingPlayScenario : ::testing::Test
{
    CuttingPlayScenario()
    {
        PXCore::RegisterFrameworkTypes();
        RegisterGameTypes();
        // The engine is given the address of a fixture member, so the destructor has to clear it
        // before that member goes away.
        Engine::Application::SetInputSimulator(&input);
    }
    ~CuttingPlayScenario() override { Engine::Application::SetInputSimulator(nullptr); }

    template <class F> bool StepUntil(F done, int32_t maxFrames)
    {
        for (int32_t i = 0; i < maxFrames; ++i)
        {
            if (done())
                return true;
            world.Step();
        }
        return done();
    }
    // Steps `frames` frames, then on until the scene loads they asked for are done (the game's loads
    // spread over a few frames) and through the frame that starts the new objects.
    void StepThroughLoads(int32_t frames)
    {
        world.Step(frames);
        ASSERT_TRUE(StepUntil([] { return !Engine::SceneManager::IsLoading(); }, 30))
            << "a scene load is still not done";
        world.Step();
    }
    void Press() { input.Press(Engine::Time::FrameCount(), 0, finger); }
    void Release() { input.Release(Engine::Time::FrameCount(), 0, finger); }
    void MoveBy(Engine::Vec2 delta)
    {
        finger += delta;
        input.Move(Engine::Time::FrameCount(), 0, finger);
    }

    // The finger's motion in one frame of a drag between rings, by frame of the drag.
    using Stroke = Engine::Vec2 (*)(int32_t frame);

    // Puts the finger back near the middle and drags it with `stroke` until the saw has moved onto
    // the next ring; the saw stays in the camera's view all the way. False when it never got there.
    bool DragToNextRing(Chainsaw& chainsaw, Stroke stroke)
    {
        // Earlier strokes have carried the finger away. At 6 pixels a frame a sideways drag moves
        // it 360 pixels in 60 frames, so without this reset it would drift further with each ring.
        finger = {360.0f, 640.0f};
        Press();
        world.Step(30);
        EXPECT_TRUE(chainsaw.InputEnabled()) << "the next ring is reached only by dragging";
        // Input being switched off is the sign that the saw has reached the next ring. The limit
        // of 240 frames keeps a stroke that never gets there from looping forever.
        for (int32_t frame = 0; frame < 240 && chainsaw.InputEnabled(); ++frame)
        {
            EXPECT_FALSE(HintShown()) << "no hint while dragging";
            MoveBy(stroke(frame));
            world.Step();
            const Engine::Vec3 seen =
                Engine::Camera::Main()->WorldToViewportPoint(chainsaw.Transform().Position());
            EXPECT_TRUE(seen.x > 0.0f && seen.x < 1.0f && seen.y > 0.0f && seen.y < 1.0f)
                << "the saw left the view at (" << seen.x << ", " << seen.y << "), drag frame " << frame;
        }
        Release();
        // Input still enabled here means the loop ran out of frames, which is reported as false.
        return !chainsaw.InputEnabled();
    }

    // Whether the game screen's "hold to cut" hint is up.
    bool HintShown()
    {
        Engine::Ref<PXUserInterface::Screen> screen =
            PXUserInterface::ScreenManager::Instance()->GetCurrentScreen();
        // A missing screen, or a screen without a child of that name, counts as no hint. This lets
        // the helper be called whichever screen is on top. Activity is read through the hierarchy,
        // so a hint under a switched-off parent is not shown either.
        Engine::Transform* hint = screen ? screen->Transform().Find(GameScreen::HOLD_TO_CUT_HINT) : nullptr;
        return hint && hint->GameObject().ActiveInHierarchy();
    }

    // From the saw's arrival on the first ring to the last ring cut: hold round each ring, lift, and
    // drag with `stroke` onto the next. The hint shows exactly while the saw waits for the press.
    void CutEveryRing(Stump& stump, Chainsaw& chainsaw, Stroke stroke)
    {
        // A failed ASSERT leaves just this helper, not the test that called it, and such asserts
        // require the function to return void.
        for (int32_t s = 0; s < stump.SliceCount(); ++s)
        {
            SCOPED_TRACE("slice " + std::to_string(s));
            // For the first ring the callers have already waited for this, so it passes without a
            // step. For later rings it covers the time between touching the ring and being ready
            // to cut.
            ASSERT_TRUE(StepUntil([&] { return chainsaw.CanCut(); }, 60));
            world.Step();
            EXPECT_TRUE(HintShown()) << "the saw waits for a press";
            Engine::Animator& sawAnimator = *chainsaw.GameObject().GetComponent<Engine::Animator>();
            Engine::ParticleSystem& chips = *chainsaw.GetComponentInChildren<Engine::ParticleSystem>();
            EXPECT_FALSE(chips.IsPlaying());
            Press();
            world.Step();
            EXPECT_FALSE(HintShown()) << "gone once the saw runs";
            EXPECT_TRUE(chips.IsPlaying()) << "chips fly while the saw bites";
            // One frame after the press the animator is still blending, so the shake is looked for
            // as the next state rather than the current one.
            EXPECT_TRUE(sawAnimator.IsInTransition(0) &&
                        sawAnimator.GetNextAnimatorStateInfo(0).IsName("ChainsawShake"));
            // The slice index moves on from s when the ring is cut, which ends the wait. The hint
            // is checked before every step, so even a single frame of it during the cut fails. The
            // limit is 60 * 30 = 1800 frames.
            ASSERT_TRUE(StepUntil(
                [&]
                {
                    EXPECT_FALSE(HintShown());
                    return stump.SliceIndex() != s;
                },
                60 * 30));
            EXPECT_FALSE(chips.IsPlaying()) << "no chips once the ring is cut";
            Release();
            world.Step();
            // One frame after the release the idle state may already be current or still be
            // blending in, so either is accepted.
            EXPECT_TRUE(sawAnimator.GetCurrentAnimatorStateInfo(0).IsName("ChainsawIdle") ||
                        sawAnimator.GetNextAnimatorStateInfo(0).IsName("ChainsawIdle"))
                << "the saw idles between rings";
            // After the last ring there is nothing to drag to. With 5 slices this leaves the loop
            // at s = 4, after four drags, and the checks below then expect the saw to be finished
            // and its input off.
            if (s + 1 == stump.SliceCount())
                break;
            ASSERT_TRUE(chainsaw.InputEnabled());
            ASSERT_TRUE(DragToNextRing(chainsaw, stroke)) << "the saw never touched the next ring";
        }
        EXPECT_TRUE(chainsaw.Finished());
        EXPECT_FALSE(chainsaw.InputEnabled());
    }

    // Boots, starts a play and cuts every ring, dragging between them with `stroke`.
    void PlayWithStroke(Stroke stroke)
    {
        Engine::SceneManager::LoadSceneNow(Engine::SceneManager::FirstSceneName(),
                                           Engine::LoadSceneMode::Single);
        StepThroughLoads(3);
        PXUserInterface::ScreenManager::Instance()->GetCurrentScreen().As<StartScreen>()->StartGame();
        StepThroughLoads(2);
        Stump* stump = Engine::Object::FindObjectOfType<Stump>().Get();
        Chainsaw* chainsaw = Engine::Object::FindObjectOfType<Chainsaw>().Get();
        ASSERT_TRUE(stump && chainsaw);
        ASSERT_TRUE(StepUntil([&] { return chainsaw->CanCut(); }, 60 * 6));
        CutEveryRing(*stump, *chainsaw, stroke);
    }

    Engine::Testing::World world;
    Engine::InputSimulator input;
    Engine::Vec2 finger{360.0f, 640.0f};
};

// A person's drag: down, with the finger swaying 40 pixels either side about once a second.
Engine::Vec2 DownWithAWobble(int32_t frame)
{
    // The offset is the per-frame change of a sine 40 pixels high with a period of 50 frames. It
    // is about +5 pixels at frame 0, near zero around frame 12 and about -5 at frame 25. Summed
    // up, the finger swings roughly 40 pixels each way and is back in its column after 50 frames,
    // having gone 200 pixels down.
    const float phase = 6.2831853f * static_cast<float>(frame) / 50.0f;
    return {40.0f * 6.2831853f / 50.0f * std::cos(phase), -4.0f};
}
Engine::Vec2 DownAndRight(int32_t)
{
    // A constant slant: 60 frames take the finger 360 pixels right and 240 down. The frame number
    // is unused but needed to match the Stroke signature.
    return {6.0f, -4.0f};
}
Engine::Vec2 DownAndLeft(int32_t)
{
    return {-6.0f, -4.0f};
}

// Behind the start screen: one game scene, seen from the camera's initial view, where nothing moves
// and no play begins.
void ExpectAStillGameSceneSeenFromTheInitialView(Engine::Testing::World& world)
{
    ASSERT_EQ(Engine::Object::FindObjectsOfType<Stump>().size(), 1u);
    CameraController* camera = Engine::Object::FindObjectOfType<CameraController>().Get();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(Engine::Camera::Main().Get(), camera->GameObject().GetComponent<Engine::Camera>());
    // The view at index 3 is the initial one, so the camera must have at least four views.
    const CameraController::CameraViews& initial = camera->Views()[3];
    const Chainsaw* saw = Engine::Object::FindObjectOfType<Chainsaw>().Get();
    ASSERT_NE(saw, nullptr);
    const Engine::Vec3 sawAt = saw->Transform().Position();
    // Time has to pass before stillness means anything: an intro or a play that had begun would
    // show within these five seconds.
    world.StepSeconds(5.0);
    EXPECT_LT(glm::length(camera->Transform().Position() - initial.position), 1e-3f);
    // Compared exactly, unlike the camera position above, because the follow target should still
    // be the very value stored in the view.
    EXPECT_EQ(camera->FollowPosition(), initial.position) << "the tree's intro never ran";
    EXPECT_FALSE(saw->CurrentSpline()) << "no play began";
    EXPECT_EQ(saw->Transform().Position(), sawAt);
}

int32_t CountPieces(const Stump& stump)
{
    // Counts the bodies that still exist. Missing slices are skipped and a reference to a
    // destroyed body reads as false, so the total drops as pieces are removed during a play.
    int32_t count = 0;
    for (int32_t s = 0; s < stump.SliceCount(); ++s)
        if (Sliceable* slice = stump.GetSlice(s).Get())
            for (const Sliceable::Objects& group : slice->Groups())
                for (const Engine::Ref<Engine::Rigidbody>& body : group.physicsObjects)
                    count += body ? 1 : 0;
    return count;
}
} // namespace

TEST_F(CuttingPlayScenario, FromBootToTheRevealWithTheFingerAlone)
{
    Engine::SceneManager::LoadSceneNow(Engine::SceneManager::FirstSceneName(), Engine::LoadSceneMode::Single);
    StepThroughLoads(3);
    auto screens = PXUserInterface::ScreenManager::Instance();
    ASSERT_TRUE(screens->GetCurrentScreen().As<StartScreen>());
    ExpectAStillGameSceneSeenFromTheInitialView(world);
    const Engine::Ref<Stump> backdrop = Engine::Object::FindObjectOfType<Stump>();
    ASSERT_TRUE(backdrop);
    screens->GetCurrentScreen().As<StartScreen>()->StartGame();
    StepThroughLoads(2);
    ASSERT_TRUE(screens->GetCurrentScreen().As<GameScreen>());
    EXPECT_FALSE(backdrop) << "the play cuts a fresh stump";
    EXPECT_FALSE(HintShown()) << "no hint through the intro";

    const Engine::Ref<Stump> played = Engine::Object::FindObjectOfType<Stump>();
    Stump* stump = played.Get();
    ASSERT_NE(stump, nullptr);
    ASSERT_GE(stump->SliceCount(), 3); // the first level's stump is the smallest
    Chainsaw* chainsaw = Engine::Object::FindObjectOfType<Chainsaw>().Get();
    ASSERT_NE(chainsaw, nullptr);
    EXPECT_EQ(GameManager::Instance()->Chainsaw().Get(), chainsaw);
    CameraController* camera = Engine::Object::FindObjectOfType<CameraController>().Get();
    ASSERT_NE(camera, nullptr);
    ASSERT_GE(camera->Views().size(), 4u);
    EXPECT_EQ(camera->FollowPosition(), camera->Views()[3].position);
    for (int32_t s = 0; s < stump->SliceCount(); ++s)
    {
        Sliceable& slice = *stump->GetSlice(s);
        ASSERT_TRUE(slice.Spline()) << "slice " << s;
        EXPECT_GE(slice.Spline()->ControlPointCount(), 5);
        if (s > 0)
        {
            EXPECT_LT(slice.StartPoint().y, stump->GetSlice(s - 1)->StartPoint().y) << "top first";
        }
    }
    const int32_t pieces = CountPieces(*stump);
    EXPECT_GT(pieces, 0);

    // The tree's animation turns the camera to the tree, then to the stump, and the saw comes.
    ASSERT_TRUE(StepUntil([&] { return camera->FollowPosition() == camera->Views()[0].position; }, 60));
    ASSERT_TRUE(StepUntil(
        [&]
        {
            if (chainsaw->CanCut())
                return true;
            EXPECT_FALSE(HintShown()) << "no hint through the intro";
            return false;
        },
        60 * 6));
    EXPECT_EQ(camera->FollowPosition(), camera->Views()[1].position);

    CutEveryRing(*stump, *chainsaw, DownWithAWobble);
    ASSERT_TRUE(StepUntil([&] { return camera->FollowPosition() == camera->Views()[2].position; }, 60));
    Engine::Animator* animator = stump->GameObject().GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    world.Step(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("TreeReveal"));
    for (int32_t frame = 0; frame < 60 * 4 && screens->GetCurrentScreen().As<GameScreen>(); ++frame)
    {
        EXPECT_FALSE(HintShown()) << "no hint over the reveal";
        world.Step();
    }
    world.Step(60);
    EXPECT_LT(CountPieces(*stump), pieces) << "pieces fell and were removed";
    EXPECT_LT(glm::length(camera->Transform().Position() - camera->Views()[2].position), 0.2f);

    // The reveal ends on the level-complete screen; its button leads back to the start, in front of
    // the next level's whole stump, and a new play cuts a fresh stump of that level again.
    ASSERT_TRUE(screens->GetCurrentScreen().As<LevelCompleteScreen>());
    screens->GetCurrentScreen().As<LevelCompleteScreen>()->ResetGame();
    StepThroughLoads(1);
    ASSERT_TRUE(screens->GetCurrentScreen().As<StartScreen>());
    EXPECT_FALSE(played) << "the finished play is gone";
    ExpectAStillGameSceneSeenFromTheInitialView(world);
    EXPECT_EQ(GameManager::Instance()->StageLevel(), 1);
    const Engine::Ref<Stump> next = Engine::Object::FindObjectOfType<Stump>();
    ASSERT_TRUE(next);
    const int32_t nextPieces = CountPieces(*next);
    EXPECT_GT(nextPieces, 0);
    screens->GetCurrentScreen().As<StartScreen>()->StartGame();
    StepThroughLoads(2);
    std::vector<Engine::Ref<Stump>> stumps = Engine::Object::FindObjectsOfType<Stump>();
    ASSERT_EQ(stumps.size(), 1u);
    EXPECT_FALSE(next) << "the play cuts a fresh stump";
    EXPECT_EQ(stumps[0]->SliceIndex(), 0);
    EXPECT_EQ(CountPieces(*stumps[0]), nextPieces);
    EXPECT_FALSE(GameManager::Instance()->Chainsaw()->Finished());
}

// A drag that keeps wandering to one side meets the next ring all the same, and the saw stays in view.
TEST_F(CuttingPlayScenario, ADragDownAndToTheRightReachesEveryRing)
{
    PlayWithStroke(DownAndRight);
}

TEST_F(CuttingPlayScenario, ADragDownAndToTheLeftReachesEveryRing)
{
    // The same run with the sideways drift mirrored, so that behaviour depending on one side shows
    // up in one of the two tests.
    PlayWithStroke(DownAndLeft);
}
