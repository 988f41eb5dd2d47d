#include "StumpRig.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/paths/SplineController.h"
#include "engine/paths/SplinePath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/CameraController.h"
#include "game/Chainsaw.h"
#include "game/GameplayEvents.h"
#include "game/Sliceable.h"
#include "game/Stump.h"
#include "game/Tree.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <map>
#include <stdexcept>

using StumpTest::Rig;
using StumpTest::RigOptions;

namespace
{
// Time tolerances are written in these frames, so this must equal the frame time the rig steps by.
constexpr float FRAME = 1.0f / 60.0f;

// The tolerance limits the straight-line distance between the points, not the difference on each
// axis.
void ExpectNear(Engine::Vec3 a, Engine::Vec3 b, float tolerance, const char* what)
{
    EXPECT_LT(glm::length(a - b), tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                             << b.x << ", " << b.y << ", " << b.z << ")";
}

// Starts the play the way the tree's animation does and waits until the saw sits on the first path.
void StartAndReachFirstPath(Rig& rig)
{
    Engine::GameObject& treeObject = Engine::GameObject::Create("Tree");
    Tree& tree = treeObject.AddComponent<Tree>();
    tree.TransitionToTree();
    // This second transition is the one that sends the start event; the first only turns the
    // camera to the tree.
    tree.TransitionToStump();
    // 200 frames are about 3.3 s, enough for the second of waiting and the second of moving. A
    // failed ASSERT returns from this helper only; the calling test still goes on.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.chainsaw->CanCut(); }, 200));
}

// Drags the saw down (finger moving down 10 pixels a frame) until it has moved onto the next path.
void DragToNextSlice(Rig& rig)
{
    rig.Press(rig.Finger());
    rig.Step();
    // Depth is read once as the reference: a drag may shift the path's start in x and y but must
    // leave z alone.
    const float z = rig.chainsaw->CurrentSpline()->GetControlPoint(0).z;
    bool reached = rig.StepUntil(
        [&]
        {
            // Input going off is the sign that the trigger was touched, since the saw then moves
            // onto the path by itself.
            if (!rig.chainsaw->InputEnabled())
                return true;
            EXPECT_FLOAT_EQ(rig.chainsaw->CurrentSpline()->GetControlPoint(0).z, z)
                << "the drag never moves depth";
            // The condition also drives the finger: each check that finds the saw still draggable
            // adds another 10 pixels of downward motion.
            rig.MoveTo(rig.Finger() - Engine::Vec2{0.0f, 10.0f});
            return false;
        },
        600);
    ASSERT_TRUE(reached) << "the saw never touched the next slice's trigger";
    rig.Release();
    // Touching the trigger isn't the end of the move; cutting becomes possible only when the saw
    // sits on the path, so a second wait is needed.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.chainsaw->CanCut(); }, 100));
}
// Cuts the first slice all round; the saw then waits between slices.
void CutFirstSlice(Rig& rig)
{
    StartAndReachFirstPath(rig);
    rig.Press();
    // The index goes from 0 to 1 in the frame the path's end is reached; 1200 frames allow 20 s
    // for it.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.stump->SliceIndex() == 1; }, 1200));
    rig.Release();
    rig.Step();
    // This needs a rig with at least two slices, because input stays off after the last one.
    ASSERT_TRUE(rig.chainsaw->InputEnabled());
}

// Holds the finger and moves it by `perFrame` pixels a frame for `frames` frames; returns where the
// dragged path start ends up.
Engine::Vec3 Drag(Rig& rig, Engine::Vec2 perFrame, int32_t frames)
{
    rig.Press(rig.Finger());
    rig.Step();
    for (int32_t frame = 0; frame < frames; ++frame)
    {
        rig.MoveTo(rig.Finger() + perFrame);
        rig.Step();
    }
    // The finger is still down on return, so a caller can go on moving it without a new press.
    return rig.chainsaw->CurrentSpline()->GetControlPoint(0);
}

// Layer 0 must have settled: while a blend runs, its target is reported as the next state and not
// yet as the current one.
void ExpectState(const Engine::Animator& animator, const char* state, const char* when)
{
    EXPECT_FALSE(animator.IsInTransition(0)) << when;
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName(state)) << when << ": not in " << state;
}

// The press cross-fades (not cuts) into `state` on the saw's animator.
void ExpectCrossFadeTo(const Engine::Animator& animator, const char* state, const char* when)
{
    // This holds only shortly after the change that starts the blend; 0.2 s later the tests expect
    // it to be over.
    EXPECT_TRUE(animator.IsInTransition(0)) << when;
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName(state)) << when << ": not blending to " << state;
}
} // namespace

// After the start, every slice goes through the same round: hold until the path ends, check the
// hand-over to the next slice, wait for the fallen pieces to vanish, then drag on. The last slice
// has no next trigger and no drag.
TEST(CuttingPlay, TheWholePlayFollowsTheFlowFromTheTreeToTheReveal)
{
    Rig rig;
    int32_t started = 0;
    auto countStart = [&] { ++started; };
    const Engine::BasicDelegate startListener{&rig, countStart};
    GameplayEvents::GameStarted.Add(startListener);
    rig.Step();
    const Engine::Vec3 sawStart = rig.chainsaw->Transform().Position();

    // The camera starts gliding to the initial view; the tree's events pick the tree, then the stump.
    EXPECT_EQ(rig.cameraController->FollowPosition(), rig.cameraController->Views()[3].position);
    Engine::GameObject& treeObject = Engine::GameObject::Create("Tree");
    Tree& tree = treeObject.AddComponent<Tree>();
    tree.TransitionToTree();
    EXPECT_EQ(rig.cameraController->FollowPosition(), rig.cameraController->Views()[0].position);
    EXPECT_EQ(started, 0);
    tree.TransitionToStump();
    EXPECT_EQ(rig.cameraController->FollowPosition(), rig.cameraController->Views()[1].position);
    EXPECT_EQ(started, 1);
    // The listener refers to a counter local to this test, while the event is reached without the
    // rig, so it has to come off before the counter goes away.
    GameplayEvents::GameStarted.Remove(startListener);

    // One second of waiting, then one second of moving onto the first path's start.
    rig.StepSeconds(0.95);
    ExpectNear(rig.chainsaw->Transform().Position(), sawStart, 1e-4f, "still waiting");
    EXPECT_FALSE(rig.controller->Spline());
    // This makes 1.45 s since the start, about halfway through the move: the path is already
    // assigned but cutting is not yet allowed.
    rig.StepSeconds(0.5);
    EXPECT_FALSE(rig.chainsaw->CanCut());
    EXPECT_TRUE(rig.controller->Spline());
    // At 2.05 s both the wait and the move are over, with a few frames to spare.
    rig.StepSeconds(0.6);
    ASSERT_TRUE(rig.chainsaw->CanCut());
    // The two flags stand for different modes: with CanCut a held finger runs the saw along the
    // path, with InputEnabled it drags the saw between slices.
    EXPECT_FALSE(rig.chainsaw->InputEnabled());
    const Engine::Vec3 firstStart = rig.slices[0]->StartPoint();
    ExpectNear(rig.chainsaw->Transform().Position(), firstStart, 1e-3f, "on the first path's start");
    EXPECT_TRUE(rig.slices[0]->CanBeSliced());
    EXPECT_FALSE(rig.slices[1]->CanBeSliced());

    // Each slice has the same groups in the same order, so one index g serves both this list and
    // the slice's pieces.
    const std::vector<int32_t> groups = RigOptions{}.groups;
    for (int32_t s = 0; s < static_cast<int32_t>(rig.slices.size()); ++s)
    {
        SCOPED_TRACE("slice " + std::to_string(s));
        Sliceable& slice = *rig.slices[static_cast<size_t>(s)];
        EXPECT_EQ(rig.stump->SliceIndex(), s);
        if (s == 0)
        {
            // The saw is brought to the first slice by the start event, so no trigger is needed to
            // catch it there.
            EXPECT_FALSE(slice.Collider()->Enabled()) << "the first slice's trigger is never armed";
        }

        // Hold: every control point passed lets go of exactly the groups with that count. The notices
        // are counted as they come, since the last point and the end come in the same frame.
        std::vector<int32_t> notices;
        rig.controller->OnControlPointPassed().AddListener([&]
                                                           { notices.push_back(rig.chainsaw->SegmentID()); });
        // Both maps go from group index to the time of the first sighting, and they outlive the
        // hold because the pieces vanish well after the path has ended.
        std::map<size_t, float> releasedAt;
        std::map<size_t, float> goneAt;
        auto observe = [&]
        {
            for (size_t g = 0; g < groups.size(); ++g)
            {
                Engine::Rigidbody* body = rig.pieces[static_cast<size_t>(s)][g].Get();
                if (!body)
                {
                    // An empty reference means the piece was destroyed. It counts as gone only if
                    // its fall was seen, and only the first time.
                    if (releasedAt.count(g) && !goneAt.count(g))
                        goneAt[g] = Engine::Time::Time();
                    continue;
                }
                // A piece is kinematic while the slice still holds it, so the first frame it isn't
                // marks its release.
                if (body->IsKinematic() || releasedAt.count(g))
                    continue;
                releasedAt[g] = Engine::Time::Time();
                // The group's count must equal the latest notice: a group with count 2 has to fall
                // when the second point is passed. Before any notice the expected value is -1, so
                // a piece that falls too early fails.
                EXPECT_EQ(groups[g], notices.empty() ? -1 : notices.back())
                    << "group " << g << " fell at its point";
                // Flung outwards along its own position from the slice's centre.
                const Engine::Vec3 out = body->Transform().LocalPosition();
                const Engine::Vec3 velocity = body->Velocity();
                // A positive dot product means less than 90 degrees between the flight and the
                // outward direction. Only x and z take part, so the vertical speed has no say.
                EXPECT_GT(velocity.x * out.x + velocity.z * out.z, 0.0f)
                    << "group " << g << " flies outwards";
            }
            // In the frame that ends the path the index has already moved on, and the plane no
            // longer has to match the saw.
            if (rig.stump->SliceIndex() == s)
            {
                // The cross-section plane follows the saw's height.
                const Engine::Vec4 plane =
                    slice.GetComponentInChildren<Engine::MeshRenderer>()->GetMaterial().GetVector(
                        "_PlanePosition");
                EXPECT_NEAR(plane.y, rig.chainsaw->Transform().Position().y, 1e-3f);
            }
        };
        rig.Press();
        bool done = rig.StepUntil(
            [&]
            {
                // Observing comes before the end check, so pieces let go in the very frame the
                // path ends are still recorded.
                observe();
                return rig.stump->SliceIndex() != s;
            },
            1200);
        ASSERT_TRUE(done) << "the path's end was never reached";
        rig.Release();
        // The listener holds references to this round's locals, so it must be gone before they go
        // out of scope.
        rig.controller->OnControlPointPassed().RemoveAllListeners();
        EXPECT_EQ(notices, (std::vector<int32_t>{1, 2, 3, 4})) << "a path of five points passes four";

        // The slice is finished: its trigger off, its leftovers gone, the next trigger armed.
        EXPECT_FALSE(slice.CanBeSliced());
        EXPECT_FALSE(slice.Collider()->Enabled());
        const bool last = s + 1 == static_cast<int32_t>(rig.slices.size());
        EXPECT_FALSE(rig.chainsaw->CanCut());
        EXPECT_EQ(rig.chainsaw->InputEnabled(), !last);
        if (!last)
        {
            EXPECT_TRUE(rig.slices[static_cast<size_t>(s + 1)]->Collider()->Enabled());
            // The next path is current before the saw gets there, because dragging between slices
            // moves that path's first control point.
            EXPECT_EQ(rig.chainsaw->CurrentSpline(), rig.slices[static_cast<size_t>(s + 1)]->Spline());
        }
        rig.Step();
        // The leftovers are looked for one frame after the slice is finished, which leaves that
        // frame for their destruction.
        EXPECT_FALSE(rig.destroyed[static_cast<size_t>(s)].Get());

        // Groups 1, 2, 2, 3 and 4 fell; each piece vanishes three seconds after it was let go, while
        // the groups after 0 and after 9 (more points than the path has) never fall.
        ASSERT_TRUE(rig.StepUntil(
            [&]
            {
                observe();
                return goneAt.size() == 5;
            },
            400));
        EXPECT_EQ(releasedAt.size(), 5u);
        // Release and disappearance are each noticed only once per frame, so their difference may
        // be a frame off; one and a half frames allow for that.
        for (const auto& [g, time] : releasedAt)
            EXPECT_NEAR(goneAt[g] - time, Sliceable::PIECE_LIFETIME, 1.5f * FRAME) << "group " << g;
        // Indices 5 and 6 are the groups with counts 0 and 9. The notices run from 1 to 4, so
        // neither count ever comes up.
        EXPECT_TRUE(rig.pieces[static_cast<size_t>(s)][5]->IsKinematic());
        EXPECT_TRUE(rig.pieces[static_cast<size_t>(s)][6]->IsKinematic());

        if (!last)
            DragToNextSlice(rig);
    }
}

TEST(CuttingPlay, AfterTheLastSliceTheSawLeavesAndTheRevealFollows)
{
    RigOptions options;
    // With a single slice the first is also the last, so finishing it goes straight to the saw's
    // exit and the reveal.
    options.slices = 1;
    Rig rig(options);
    rig.Step();
    StartAndReachFirstPath(rig);
    rig.Press();
    ASSERT_TRUE(rig.StepUntil([&] { return rig.chainsaw->Finished(); }, 1200));
    const float finishedAt = Engine::Time::Time();
    const Engine::Vec3 from = rig.chainsaw->Transform().Position();
    // The mended fault: a finished saw takes no input and drags nothing.
    EXPECT_FALSE(rig.chainsaw->InputEnabled());
    EXPECT_FALSE(rig.chainsaw->CanCut());
    EXPECT_FALSE(rig.controller->Enabled());
    EXPECT_FALSE(rig.slices[0]->Collider()->Enabled()) << "the only slice's trigger is never armed";

    // The view is sampled at 0.3 s and 0.4 s after the finish: the stump view must still hold at
    // the first, and the reveal view must be chosen by the second.
    rig.StepSeconds(0.3);
    EXPECT_EQ(rig.cameraController->FollowPosition(), rig.cameraController->Views()[1].position);
    rig.StepSeconds(0.1);
    EXPECT_EQ(rig.cameraController->FollowPosition(), rig.cameraController->Views()[2].position);
    EXPECT_GT(Engine::Time::Time() - finishedAt, Stump::REVEAL_DELAY - FRAME);

    // By now 1.1 s have passed, so the move is over. One of its sixty steps was done before the
    // start position was read, which leaves 10 * 59/60, about 9.83 units.
    rig.StepSeconds(0.7);
    // The first step of the move ran in the frame the saw finished.
    ExpectNear(rig.chainsaw->Transform().Position(), from + Engine::Vec3{10.0f * (1.0f - FRAME), 0.0f, 0.0f},
               1e-3f, "moved away 10 units");
    const Engine::Vec3 away = rig.chainsaw->Transform().Position();
    // The finger has been down since the cut began, so this is a real drag of 50 pixels that the
    // finished saw has to ignore.
    rig.MoveTo(rig.Finger() - Engine::Vec2{0.0f, 50.0f});
    rig.Step(10);
    ExpectNear(rig.chainsaw->Transform().Position(), away, 1e-5f, "a finished saw stays");

    // A second start finds no path and leaves the saw where it is.
    GameplayEvents::SendGameStartedEvent();
    rig.StepSeconds(2.5);
    ExpectNear(rig.chainsaw->Transform().Position(), away, 1e-5f, "no path after the last slice");
    // No slice is left at the current index, so finishing another cut or letting go of pieces
    // throws instead of passing quietly.
    EXPECT_THROW(rig.stump->CutFinished(), std::out_of_range);
    EXPECT_THROW(rig.stump->PhysicsSegments(1), std::out_of_range);
}

TEST(CuttingPlay, ReleasingMidPathStopsInPlaceAndPressingResumes)
{
    Rig rig;
    rig.Step();
    StartAndReachFirstPath(rig);
    rig.Press();
    // At speed 1 half a second of holding brings the position to about 0.5; the check below asks
    // only for more than 0.3, so a frame of delay doesn't matter.
    rig.Step(30);
    rig.Release();
    rig.Step();
    const float stoppedAt = rig.controller->Position();
    EXPECT_GT(stoppedAt, 0.3f);
    EXPECT_FLOAT_EQ(rig.controller->Speed(), 0.0f);
    const Engine::Vec3 place = rig.chainsaw->Transform().Position();
    rig.Step(20);
    EXPECT_FLOAT_EQ(rig.controller->Position(), stoppedAt);
    ExpectNear(rig.chainsaw->Transform().Position(), place, 1e-5f, "stopped");
    rig.Press();
    rig.Step(5);
    EXPECT_GT(rig.controller->Position(), stoppedAt);
    // Five frames at speed 1 add about 0.083. The bound allows six, so a jump ahead fails here,
    // and a restart from zero fails the check before.
    EXPECT_LT(rig.controller->Position(), stoppedAt + 6 * FRAME + 1e-4f) << "resumes from where it stopped";
}

TEST(CuttingPlay, AFingerHeldWhenCuttingBecomesPossibleDoesNotStartTheSaw)
{
    Rig rig;
    rig.Step();
    Engine::GameObject& treeObject = Engine::GameObject::Create("Tree");
    treeObject.AddComponent<Tree>().TransitionToStump();
    // At 1.5 s the saw is still moving to the path, so the press that follows comes before cutting
    // is possible.
    rig.StepSeconds(1.5);
    rig.Press();
    ASSERT_TRUE(rig.StepUntil([&] { return rig.chainsaw->CanCut(); }, 100));
    rig.Step(30);
    EXPECT_FLOAT_EQ(rig.controller->Speed(), 0.0f);
    EXPECT_FLOAT_EQ(rig.controller->Position(), 0.0f);
    // The saw starts on a new press and not on a finger that is merely down, so lifting and
    // pressing again is what sets it going.
    rig.Release();
    rig.Step();
    rig.Press();
    rig.Step(10);
    EXPECT_FLOAT_EQ(rig.controller->Speed(), 1.0f);
    EXPECT_GT(rig.controller->Position(), 0.0f);
}

TEST(CuttingPlay, AStumpWithoutSlicesNeverMovesTheSaw)
{
    RigOptions options;
    options.slices = 0;
    Rig rig(options);
    rig.Step();
    const Engine::Vec3 place = rig.chainsaw->Transform().Position();
    // Without slices, asking for the path gives null and its start point is zero, and starting or
    // arming does nothing. Finishing a cut or letting go of pieces needs a slice and throws.
    EXPECT_FALSE(rig.stump->CutSpline());
    EXPECT_EQ(rig.stump->SplineStartPoint(), Engine::Vec3{0.0f});
    rig.stump->InitCut();             // nothing to start
    rig.stump->EnableSliceCollider(); // nothing to arm
    GameplayEvents::SendGameStartedEvent();
    rig.StepSeconds(3.0);
    ExpectNear(rig.chainsaw->Transform().Position(), place, 1e-5f, "no path to move to");
    EXPECT_FALSE(rig.chainsaw->CanCut());
    EXPECT_THROW(rig.stump->PhysicsSegments(1), std::out_of_range);
    EXPECT_THROW(rig.stump->CutFinished(), std::out_of_range);
}

TEST(CameraController, GlidesTwoAndAHalfPercentAFrameAndIgnoresUnknownViews)
{
    Rig rig;
    Engine::Transform& transform = rig.cameraController->Transform();
    transform.SetPosition({0.0f, 8.0f, -12.0f});
    const CameraController::CameraViews& stumpView = rig.cameraController->Views()[1];
    GameplayEvents::SendUpdateCameraViewEvent(1);
    const Engine::Vec3 before = transform.Position();
    const float fovBefore = rig.camera->FieldOfView();
    rig.Step();
    // Spherical about the origin: the length closes by 2.5 % and so does the angle.
    const float t = FRAME * CameraController::SmoothTime;
    // SmoothTime multiplies the frame time, so a larger value glides faster: 1.5 / 60 gives the
    // 0.025 of one frame.
    EXPECT_NEAR(t, 0.025f, 1e-6f);
    ExpectNear(transform.Position(), Engine::Math::Vector3Slerp(before, stumpView.position, t), 1e-4f,
               "one step");
    EXPECT_NEAR(rig.camera->FieldOfView(), fovBefore + (stumpView.FOV - fovBefore) * t, 1e-4f);

    // 4 and -1 lie just outside the views 0 to 3. Neither may change the view being followed or
    // throw.
    GameplayEvents::SendUpdateCameraViewEvent(4);
    GameplayEvents::SendUpdateCameraViewEvent(-1);
    EXPECT_EQ(rig.cameraController->FollowPosition(), stumpView.position);
    EXPECT_FLOAT_EQ(rig.cameraController->FollowFOV(), stumpView.FOV);
    // 480 frames at 2.5 % each leave about 0.975^480, some five millionths of the way, which is
    // well inside the tolerance.
    rig.StepSeconds(8.0);
    ExpectNear(transform.Position(), stumpView.position, 1e-3f, "settled on the stump view");
    const Engine::Quat target = Engine::Math::Euler(stumpView.rotation);
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_GT(std::abs(glm::dot(transform.Rotation(), target)), 0.9999f);
}

TEST(CuttingPlay, EachDragStepMovesAtMostOneUnitPerAxis)
{
    // Ten pixels of pointer motion are one unit of the motion axes: faster fingers drag no further.
    struct Case
    {
        float pixelsPerFrame;
        bool clamped;
    };
    // 5 pixels make half a unit and 10 exactly one; 40 and 400 would make 4 and 40 units but are
    // cut down to one.
    const Case cases[] = {{5.0f, false}, {10.0f, true}, {40.0f, true}, {400.0f, true}};
    std::vector<Engine::Vec3> reached;
    for (const Case& c : cases)
    {
        // Every case gets a fresh rig, so all the drags begin at the same place and their end
        // points can be compared directly.
        Rig rig;
        rig.Step();
        CutFirstSlice(rig);
        // Up and outwards, away from the next slice's trigger.
        reached.push_back(Drag(rig, {c.pixelsPerFrame, c.pixelsPerFrame}, 20));
    }
    // The 10-pixel case reaches one unit without going over, so it is the yardstick: faster drags
    // must end exactly there, the slower one clearly short of it.
    const Engine::Vec3 atOneUnit = reached[1];
    for (size_t i = 0; i < reached.size(); ++i)
    {
        SCOPED_TRACE("pixels per frame " + std::to_string(cases[i].pixelsPerFrame));
        if (cases[i].clamped)
        {
            EXPECT_FLOAT_EQ(reached[i].x, atOneUnit.x);
            EXPECT_FLOAT_EQ(reached[i].y, atOneUnit.y);
        }
        else
        {
            EXPECT_LT(reached[i].x, atOneUnit.x - 0.1f);
            EXPECT_LT(reached[i].y, atOneUnit.y - 0.1f);
        }
    }
}

TEST(CuttingPlay, TheDragStopsAtItsLimitsAndTurnsBackAtOnce)
{
    Rig rig;
    rig.Step();
    CutFirstSlice(rig);
    const Engine::Vec3 start = rig.chainsaw->CurrentSpline()->GetControlPoint(0);
    // The limits are set around the path's start and kept narrow, so 60 frames at full speed run
    // into them on both axes.
    rig.chainsaw->SetDragLimits({start.x - 0.3f, start.y - 0.5f}, {start.x + 0.3f, start.y + 0.2f});

    Engine::Vec3 point = Drag(rig, {10.0f, 10.0f}, 60);
    EXPECT_FLOAT_EQ(point.x, start.x + 0.3f);
    EXPECT_FLOAT_EQ(point.y, start.y + 0.2f);
    EXPECT_FLOAT_EQ(point.z, start.z);

    // One frame of motion back moves it back: no speed was kept pushing against the limit.
    rig.MoveTo(rig.Finger() + Engine::Vec2{-10.0f, -10.0f});
    rig.Step();
    point = rig.chainsaw->CurrentSpline()->GetControlPoint(0);
    EXPECT_LT(point.x, start.x + 0.3f);
    EXPECT_LT(point.y, start.y + 0.2f);

    // Moving only in x now crosses from the right limit to the left one, 0.6 units away, which
    // shows that the lower bound holds too.
    point = Drag(rig, {-10.0f, 0.0f}, 60);
    EXPECT_FLOAT_EQ(point.x, start.x - 0.3f);
}

TEST(CuttingPlay, ACutStartsOnTheCutMaterialWithItsPlaneOutOfTheWay)
{
    Rig rig;
    rig.Step();
    Engine::MeshRenderer& first = *rig.slices[0]->GetComponentInChildren<Engine::MeshRenderer>();
    Engine::MeshRenderer& second = *rig.slices[1]->GetComponentInChildren<Engine::MeshRenderer>();
    EXPECT_EQ(first.GetMaterial().ShaderName(), "Lit");

    // The copy made ahead of the cut takes what the material holds when the cut starts. Its own plane
    // must not show through: the cut starts with the plane far below.
    rig.slices[0]->PrepareCut(rig.cutMaterial);
    rig.cutMaterial->SetColor(Engine::Color(0.25f, 0.5f, 0.75f, 1.0f));
    rig.cutMaterial->SetVector("_PlanePosition", {0.0f, 7.0f, 0.0f, 1.0f});
    rig.slices[0]->Init(rig.cutMaterial);
    EXPECT_EQ(first.GetMaterial().ShaderName(), "CrossSection");
    EXPECT_EQ(first.GetMaterial().Color(), Engine::Color(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(first.GetMaterial().GetVector("_PlanePosition"), (Engine::Vec4{0.0f, -100.0f, 0.0f, 1.0f}));
    EXPECT_EQ(rig.cutMaterial->GetVector("_PlanePosition"), (Engine::Vec4{0.0f, 7.0f, 0.0f, 1.0f}))
        << "the renderer's own copy is changed, not the shared material";
    EXPECT_TRUE(rig.slices[0]->CanBeSliced());
    EXPECT_EQ(second.GetMaterial().ShaderName(), "Lit") << "only the slice being cut changes";
}

TEST(CuttingPlay, TheSawShakesAndThrowsChipsOnlyWhileItBites)
{
    Rig rig;
    rig.Step();
    Engine::Animator& animator = *rig.sawAnimator;
    Engine::ParticleSystem& chips = *rig.chips;
    StartAndReachFirstPath(rig);
    ExpectState(animator, "ChainsawIdle", "on the path");
    EXPECT_FALSE(chips.IsPlaying());

    rig.Press();
    rig.Step();
    ExpectCrossFadeTo(animator, "ChainsawShake", "pressed");
    EXPECT_TRUE(chips.IsPlaying());
    // 0.2 s is enough for the blend to end, so the state can now be checked as settled.
    rig.StepSeconds(0.2);
    ExpectState(animator, "ChainsawShake", "held");

    rig.Release();
    rig.Step();
    ExpectCrossFadeTo(animator, "ChainsawIdle", "released");
    EXPECT_FALSE(chips.IsPlaying());
    rig.StepSeconds(0.2);
    ExpectState(animator, "ChainsawIdle", "standing");

    // At the end of the path the saw idles although the finger is still down.
    rig.Press();
    rig.Step();
    EXPECT_TRUE(chips.IsPlaying());
    // The finger stays down to the end of the path, so it is the finished slice and not a release
    // that stops the chips.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.stump->SliceIndex() == 1; }, 1200));
    EXPECT_FALSE(chips.IsPlaying()) << "the path's end";
    rig.StepSeconds(0.2);
    ExpectState(animator, "ChainsawIdle", "between slices, finger still down");
}
