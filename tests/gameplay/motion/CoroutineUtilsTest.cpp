/*
 * Pins down the frame-by-frame timing of the tween and wait routines: which value each step
 * reports, when the finish callback comes, and what is left on the target. The tests start a
 * routine on a behaviour, whose first step runs inside that call, then advance the world by whole
 * frames and compare recorded values. Frame lengths are chosen so that the expected numbers can be
 * worked out by hand. Later tests cover time scale 0, stopped owners, destroyed targets, missing
 * callbacks and the extension functions that run on a shared runner instead of an owner.
 */
#include "gameplay/motion/CoroutineUtils.h"

#include "core/CoroutineHelper.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "gameplay/motion/AutoExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
using Engine::Vec3;
using PXGameplay::CoroutineUtils;
using PXGameplay::PXEase;

// StartCoroutine is a member of Behaviour, so the tests need some component to call it on; this
// one adds nothing of its own.
class Owner : public Engine::Behaviour
{
};

// A world of 0.3 s frames with one frame already run (so the frame delta the first step reads is a
// whole frame) and a behaviour to start routines on.
struct TweenWorld
{
    explicit TweenWorld(double frameDelta = 0.3) : world(frameDelta)
    {
        world.Step();
        owner = &Engine::GameObject::Create("owner").AddComponent<Owner>();
    }
    // The routine runs up to its first wait before this returns, so a test can check the first
    // value without stepping the world.
    Engine::RoutineHandle Start(Engine::Routine routine) { return owner->StartCoroutine(std::move(routine)); }

    Engine::Testing::World world;
    Owner* owner = nullptr;
};

// Collects what a tween reports. The callbacks it hands out capture this object's address, so it
// must stay in place and alive for as long as the routine can still call them.
struct Recorded
{
    std::vector<float> values;
    int finished = 0;
    CoroutineUtils::FloatCallback OnValue()
    {
        return [this](float v) { values.push_back(v); };
    }
    CoroutineUtils::Callback OnFinished()
    {
        return [this] { ++finished; };
    }
};

void ExpectValues(const std::vector<float>& actual, const std::vector<float>& expected)
{
    // A fatal failure leaves only this helper, not the calling test; it is fatal here because the
    // loop below would otherwise index past the end of a shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "value " << i;
}

void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One angle is compared instead of three Euler components because the same rotation can be written
// in several ways, such as -45 or 315 degrees about Y.
float AngleBetween(const Engine::Quat& a, const Engine::Quat& b)
{
    return Engine::Math::Angle(a, b);
}
} // namespace

TEST(CoroutineUtils, LerpFloatReportsOneFrameInAndFinishesAFrameAfterTheLastValue)
{
    for (bool clamp : {true, false})
    {
        TweenWorld w;
        Recorded r;
        w.Start(CoroutineUtils::LerpFloat(0.0f, 10.0f, 1.0f, r.OnValue(), r.OnFinished(),
                                          PXEase::Type::LINEAR, clamp));
        ExpectValues(r.values, {3.0f}); // the first step runs at the start
        // Elapsed time goes from 0.3 to 0.6, 0.9 and 1.2 s. The last step is the first one past
        // the 1 s duration, and its value is 10 x 1.2 = 12 unless clamped.
        w.world.Step(3);
        // The step that crosses the duration reports the end with clamp, the overshoot without.
        ExpectValues(r.values, {3.0f, 6.0f, 9.0f, clamp ? 10.0f : 12.0f});
        EXPECT_EQ(r.finished, 0);
        w.world.Step();
        EXPECT_EQ(r.finished, 1);
        // The finishing step only calls back; it adds no fifth value.
        EXPECT_EQ(r.values.size(), 4u);
        // Further frames must not repeat the callback.
        w.world.Step(2);
        EXPECT_EQ(r.finished, 1);
    }
}

TEST(CoroutineUtils, MoveToUnclampedOvershootsThenEndsExactlyOnTheTarget)
{
    TweenWorld w;
    Engine::Transform& t = Engine::GameObject::Create("mover").Transform();
    std::vector<Vec3> reported;
    int finished = 0;
    Vec3 atFinish{0.0f};
    // The final false turns clamping off, so the step at 1.2 s puts the object at 1.2 times the
    // way: 12 and -12 instead of 10 and -10.
    w.Start(CoroutineUtils::MoveTo(
        t, Vec3(0.0f), Vec3(10.0f, 0.0f, -10.0f), 1.0f, PXEase::Type::LINEAR,
        [&](Vec3 v) { reported.push_back(v); },
        [&]
        {
            ++finished;
            atFinish = t.Position();
        },
        false));
    w.world.Step(3);
    ASSERT_EQ(reported.size(), 4u);
    ExpectVec(reported.back(), {12.0f, 0.0f, -12.0f});
    ExpectVec(t.Position(), {12.0f, 0.0f, -12.0f});
    w.world.Step();
    EXPECT_EQ(finished, 1);
    // Exact comparison is intended: the finish assigns the target itself rather than an
    // interpolated value, which also removes the overshoot. That correction is not reported, so
    // the count below stays at 4.
    EXPECT_EQ(atFinish, Vec3(10.0f, 0.0f, -10.0f)); // exactly, before the callback
    EXPECT_EQ(reported.size(), 4u);
}

TEST(CoroutineUtils, LocalMovesAndScalesWorkInTheParentsFrame)
{
    TweenWorld w;
    Engine::Transform& parent = Engine::GameObject::Create("parent").Transform();
    parent.SetPosition({100.0f, 0.0f, 0.0f});
    Engine::Transform& child = Engine::GameObject::Create("child", &parent).Transform();
    w.Start(CoroutineUtils::MoveToLocal(child, Vec3(0.0f), Vec3(0.0f, 3.0f, 0.0f), 0.6f));
    w.Start(CoroutineUtils::ScaleTo(child, Vec3(1.0f), Vec3(2.0f), 0.6f, PXEase::Type::OUT_BACK));
    // Three steps are needed although 0.6 s is two frames long: the first reaches 0.6 s, the
    // second passes it and the third finishes.
    w.world.Step(3);
    EXPECT_EQ(child.LocalPosition(), Vec3(0.0f, 3.0f, 0.0f));
    // World position is the parent's 100 on X plus the local 3 on Y; a tween that wrote world
    // positions would leave X at 0 instead.
    ExpectVec(child.Position(), {100.0f, 3.0f, 0.0f});
    EXPECT_EQ(child.LocalScale(), Vec3(2.0f));
}

TEST(CoroutineUtils, ClampKeepsOvershootingCurvesInsideTheRange)
{
    for (PXEase::Type type : {PXEase::Type::OUT_BACK, PXEase::Type::OUT_ELASTIC, PXEase::Type::IN_OUT_BACK})
        for (bool clamp : {true, false})
        {
            TweenWorld w(1.0 / 60.0);
            Recorded r;
            w.Start(CoroutineUtils::LerpFloat(0.0f, 1.0f, 1.0f, r.OnValue(), r.OnFinished(), type, clamp));
            // Seventy frames of 1/60 s are about 1.17 s, which leaves room for the 1 s duration
            // and the extra frame before the finish.
            w.world.Step(70);
            ASSERT_EQ(r.finished, 1);
            const auto [low, high] = std::minmax_element(r.values.begin(), r.values.end());
            if (clamp)
            {
                EXPECT_GE(*low, 0.0f);
                EXPECT_LE(*high, 1.0f);
            }
            else
                EXPECT_TRUE(*low < 0.0f || *high > 1.0f) << static_cast<int>(type);
        }
}

TEST(CoroutineUtils, ZeroDurationReportsTheEndAtOnceAndFinishesNextFrame)
{
    // One world serves both passes. That is fine because each routine has finished before its
    // recorder goes out of scope at the end of the pass.
    TweenWorld w;
    for (bool clamp : {true, false})
    {
        Recorded r;
        w.Start(CoroutineUtils::LerpFloat(2.0f, 5.0f, 0.0f, r.OnValue(), r.OnFinished(), PXEase::Type::LINEAR,
                                          clamp));
        ExpectValues(r.values, {5.0f});
        EXPECT_EQ(r.finished, 0);
        w.world.Step();
        EXPECT_EQ(r.finished, 1);
        ExpectValues(r.values, {5.0f});
    }
    // Even at time scale 0 a tween without length sits at its end, never at a value 0 / 0 makes.
    Engine::Time::SetTimeScale(0.0f);
    // The frame run here makes the current delta 0; without it the routine's first step would
    // still read the 0.3 s delta of an earlier frame.
    w.world.Step();
    Recorded frozen;
    w.Start(CoroutineUtils::LerpFloat(2.0f, 5.0f, 0.0f, frozen.OnValue(), frozen.OnFinished()));
    w.world.Step(2);
    // With a delta of 0 the elapsed time never gets past the duration of 0, so the starting step
    // and both frames each report the end value.
    ExpectValues(frozen.values, {5.0f, 5.0f, 5.0f});
}

TEST(CoroutineUtils, RotateToWithoutDurationSetsTheTargetInTheFirstStep)
{
    TweenWorld w;
    Engine::Transform& t = Engine::GameObject::Create("turner").Transform();
    int finished = 0;
    std::vector<Vec3> reported;
    w.Start(CoroutineUtils::RotateTo(
        t, Vec3(0.0f, 90.0f, 0.0f), 0.0f, PXEase::Type::LINEAR, [&](Vec3 v) { reported.push_back(v); },
        [&] { ++finished; }));
    // Unlike a float tween of zero length, which finishes a frame later, this one sets the
    // rotation and finishes inside the starting call, without reporting a value.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(reported.empty());
    EXPECT_LT(AngleBetween(t.Rotation(), Engine::Math::Euler(0.0f, 90.0f, 0.0f)), 1e-3f);
}

TEST(CoroutineUtils, RotateToTurnsTheShorterWayAndEndsOnTheTarget)
{
    TweenWorld w;
    Engine::Transform& parent = Engine::GameObject::Create("parent").Transform();
    parent.SetRotation(Engine::Math::Euler(0.0f, 45.0f, 0.0f));
    Engine::Transform& t = Engine::GameObject::Create("turner", &parent).Transform();
    std::vector<Vec3> reported;
    w.Start(CoroutineUtils::RotateToLocal(t, Vec3(0.0f, -90.0f, 0.0f), 0.6f, PXEase::Type::LINEAR,
                                          [&](Vec3 v) { reported.push_back(v); }));
    // Half way after the first step: -45 degrees about Y (reported as 315), not +135.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0].y, 315.0f, 0.01f);
    w.world.Step(2);
    EXPECT_LT(AngleBetween(t.LocalRotation(), Engine::Math::Euler(0.0f, -90.0f, 0.0f)), 1e-3f);
    // The target is relative to the parent: 45 degrees from the parent plus -90 local gives -45 in
    // the world.
    EXPECT_LT(AngleBetween(t.Rotation(), Engine::Math::Euler(0.0f, -45.0f, 0.0f)), 1e-3f);
}

TEST(CoroutineUtils, RotateAtSpeedTwoTakesHalfASecondAndStartsUnchanged)
{
    TweenWorld w(0.1);
    Engine::Transform& t = Engine::GameObject::Create("turner").Transform();
    t.SetRotation(Engine::Math::Euler(0.0f, 10.0f, 0.0f));
    std::vector<Vec3> reported;
    int finished = 0;
    // The 2.0 is a rate, not a duration: progress grows by 0.1 x 2 = 0.2 per frame, so the turn
    // takes 1 / 2 = 0.5 s.
    w.Start(CoroutineUtils::Rotate(
        t, Vec3(0.0f, 100.0f, 0.0f), 2.0f, PXEase::Type::LINEAR, [&](Vec3 v) { reported.push_back(v); },
        [&] { ++finished; }));
    ASSERT_EQ(reported.size(), 1u);
    // The first report still shows the starting angle, because this form reports before it
    // advances. The other tweens here have already moved on by one frame at their first report.
    EXPECT_NEAR(reported[0].y, 10.0f, 1e-3f);
    w.world.Step(4);
    EXPECT_EQ(finished, 0);
    // Four frames after the start progress is 4 x 0.2 = 0.8, and 10 + 0.8 x 90 = 82.
    EXPECT_NEAR(reported.back().y, 82.0f, 0.01f); // 0.8 of the turn
    w.world.Step(2);
    EXPECT_EQ(finished, 1);
    EXPECT_LT(AngleBetween(t.Rotation(), Engine::Math::Euler(0.0f, 100.0f, 0.0f)), 1e-3f);
}

TEST(CoroutineUtils, WaitsCallBackAfterTheirFramesOrSeconds)
{
    TweenWorld w(0.25);
    int zeroFrames = 0, twoFrames = 0, delay = 0, endOfFrame = 0;
    w.Start(CoroutineUtils::WaitFrames(0, [&] { ++zeroFrames; }));
    // Waiting for zero frames does not put the callback off to the next frame; it runs inside the
    // starting call.
    EXPECT_EQ(zeroFrames, 1); // when started
    w.Start(CoroutineUtils::WaitFrames(2, [&] { ++twoFrames; }));
    w.Start(CoroutineUtils::Delay(0.5f, [&] { ++delay; }));
    w.Start(CoroutineUtils::WaitForEndOfFrame([&] { ++endOfFrame; }));
    EXPECT_EQ(twoFrames + delay + endOfFrame, 0);
    w.world.Step();
    EXPECT_EQ(twoFrames, 0);
    EXPECT_EQ(delay, 0);
    // The routine was started between frames, so the end it waits for is that of the next frame
    // run.
    EXPECT_EQ(endOfFrame, 1);
    w.world.Step();
    EXPECT_EQ(twoFrames, 1);
    // Two frames of 0.25 s make up the 0.5 s delay, so it ends in the same step as the two-frame
    // wait.
    EXPECT_EQ(delay, 1);
    w.world.Step(3);
    // Each counter has already reached 1, so a sum of 4 after three more frames means that no
    // callback ran twice.
    EXPECT_EQ(zeroFrames + twoFrames + delay + endOfFrame, 4);
}

TEST(CoroutineUtils, AtTimeScaleZeroOnlyRealTimeRoutinesGoOn)
{
    TweenWorld w(0.25);
    Engine::Time::SetTimeScale(0.0f);
    // Runs a frame at scale 0 so that the scaled delta is already 0 when the routines take their
    // first step.
    w.world.Step();
    Recorded scaled, unscaled;
    int delay = 0, realtime = 0;
    w.Start(CoroutineUtils::LerpFloat(0.0f, 1.0f, 1.0f, scaled.OnValue(), scaled.OnFinished()));
    // The last argument selects unscaled time; the true before it is the clamp.
    w.Start(CoroutineUtils::LerpFloat(0.0f, 1.0f, 1.0f, unscaled.OnValue(), unscaled.OnFinished(),
                                      PXEase::Type::LINEAR, true, true));
    w.Start(CoroutineUtils::Delay(0.5f, [&] { ++delay; }));
    w.Start(CoroutineUtils::DelayRealtime(0.5f, [&] { ++realtime; }));
    w.world.Step(5);
    // Six values are the starting step plus five frames. The scaled tween keeps running and
    // reporting, but stays at its start.
    EXPECT_EQ(scaled.values, std::vector<float>(6, 0.0f));
    EXPECT_EQ(scaled.finished, 0);
    EXPECT_EQ(delay, 0);
    // The fourth step lands exactly on 1 s without passing it, so a fifth step reports the end
    // again, and the finish comes in the sixth and last one.
    ExpectValues(unscaled.values, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f});
    EXPECT_EQ(unscaled.finished, 1);
    EXPECT_EQ(realtime, 1);
}

TEST(CoroutineUtils, DesignerCurveEasesTheValues)
{
    TweenWorld w;
    // This curve rises only to 0.5, so at a time fraction t the eased progress is 0.5 x t.
    Engine::AnimationCurve curve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f);
    Recorded r;
    std::vector<Vec3> vectors;
    w.Start(CoroutineUtils::LerpFloat(0.0f, 10.0f, 1.0f, r.OnValue(), r.OnFinished(), &curve));
    w.Start(CoroutineUtils::LerpVector(
        Vec3(0.0f), Vec3(4.0f), 0.6f, [&](Vec3 v) { vectors.push_back(v); }, &curve));
    w.world.Step(4);
    // At 0.3 of the duration the curve gives 0.15, hence 10 x 0.15 = 1.5. The last value is 5, not
    // 10: where a float tween ends is decided by the curve's end value, not by the end argument
    // alone.
    ExpectValues(r.values, {1.5f, 3.0f, 4.5f, 5.0f});
    EXPECT_EQ(r.finished, 1);
    ASSERT_EQ(vectors.size(), 3u);
    // Half of the 0.6 s gives 0.25 on the curve, and 4 x 0.25 = 1.
    ExpectVec(vectors[0], Vec3(1.0f));
    ExpectVec(vectors[2], Vec3(2.0f));
}

TEST(CoroutineUtils, ColourTweensWriteTheirTargetsAndAlphasKeepTheColour)
{
    TweenWorld w;
    Engine::GameObject& ui =
        Engine::GameObject::Create("ui", nullptr, Engine::GameObject::TransformKind::Rect);
    Engine::Image& image = ui.AddComponent<Engine::Image>();
    image.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    Engine::CanvasGroup& group = ui.AddComponent<Engine::CanvasGroup>();
    Engine::SpriteRenderer& sprite =
        Engine::GameObject::Create("sprite").AddComponent<Engine::SpriteRenderer>();
    // Assigned to the renderer as a shared material, so that the test can tell a fade of the
    // renderer's own copy from one that would change each object using this material.
    Engine::Material shared;
    shared.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    Engine::MeshRenderer& renderer = Engine::GameObject::Create("mesh").AddComponent<Engine::MeshRenderer>();
    renderer.SetSharedMaterial(&shared);

    std::vector<float> alphas;
    std::vector<float> groupAlphas;
    w.Start(CoroutineUtils::LerpAlpha(image, 1.0f, 0.0f, 0.6f, PXEase::Type::LINEAR,
                                      [&](float a) { alphas.push_back(a); }));
    w.Start(CoroutineUtils::LerpAlpha(group, 0.0f, 1.0f, 0.6f, PXEase::Type::LINEAR,
                                      [&](float a) { groupAlphas.push_back(a); }));
    w.Start(CoroutineUtils::LerpSpriteColour(sprite, Engine::Color::Black(), Engine::Color::White(), 0.6f));
    w.Start(CoroutineUtils::LerpAlpha(renderer, 1.0f, 0.5f, 0.6f));
    EXPECT_NEAR(image.Color().a, 0.5f, 1e-5f);
    EXPECT_NEAR(group.Alpha(), 0.5f, 1e-5f);
    EXPECT_NEAR(sprite.Color().g, 0.5f, 1e-5f);
    w.world.Step(3);
    // Only alpha may change. The unusual red, green and blue values would expose a tween that
    // rebuilt the colour from white or black.
    EXPECT_EQ(image.Color(), Engine::Color(0.2f, 0.4f, 0.6f, 0.0f));
    // 0.3 + 0.3 is exactly the duration, so the end value is written twice before the finish.
    ExpectValues(alphas, {0.5f, 0.0f, 0.0f});
    ExpectValues(groupAlphas, {0.5f, 1.0f, 1.0f});
    EXPECT_EQ(group.Alpha(), 1.0f);
    EXPECT_EQ(sprite.Color(), Engine::Color::White());
    // The renderer's own instance fades; the shared material stays as it was.
    ASSERT_TRUE(renderer.HasMaterialInstance());
    EXPECT_EQ(renderer.GetMaterial().Color(), Engine::Color(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(shared.Color(), Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST(CoroutineUtils, MaterialAndGraphicColoursFollowTheCurve)
{
    TweenWorld w;
    Engine::Material material;
    Engine::Image& image = Engine::GameObject::Create("ui", nullptr, Engine::GameObject::TransformKind::Rect)
                               .AddComponent<Engine::Image>();
    Engine::MeshRenderer& renderer = Engine::GameObject::Create("mesh").AddComponent<Engine::MeshRenderer>();
    std::vector<Engine::Color> reported;
    w.Start(CoroutineUtils::LerpMaterialColour(material, Engine::Color::Black(), Engine::Color::White(), 0.6f,
                                               PXEase::Type::IN_QUAD,
                                               [&](Engine::Color c) { reported.push_back(c); }));
    w.Start(CoroutineUtils::LerpGraphicColour(image, Engine::Color::Clear(), Engine::Color::Red(), 0.6f,
                                              PXEase::Type::LINEAR));
    w.Start(CoroutineUtils::LerpRendererColour(renderer, Engine::Color::Black(), Engine::Color::Blue(), 0.6f,
                                               PXEase::Type::LINEAR));
    ASSERT_EQ(reported.size(), 1u);
    // The time fraction is 0.3 / 0.6 = 0.5, and the quadratic ease squares it to 0.25; the linear
    // image tween below is at 0.5 after the same frame.
    EXPECT_NEAR(reported[0].r, 0.25f, 1e-5f);
    EXPECT_NEAR(material.Color().r, 0.25f, 1e-5f);
    EXPECT_NEAR(image.Color().a, 0.5f, 1e-5f);
    w.world.Step(2);
    // The two frames bring elapsed time to 0.9 s, past the duration, and clamping makes the end
    // colours exact, so no tolerance is needed.
    EXPECT_EQ(material.Color(), Engine::Color::White());
    EXPECT_EQ(image.Color(), Engine::Color::Red());
    EXPECT_EQ(renderer.GetMaterial().Color(), Engine::Color::Blue());
}

TEST(CoroutineUtils, StoppingOrDisablingTheOwnerEndsTheTweenWithoutACallback)
{
    TweenWorld w;
    Recorded stopped, disabled;
    const Engine::RoutineHandle handle =
        w.Start(CoroutineUtils::LerpFloat(0.0f, 1.0f, 1.0f, stopped.OnValue(), stopped.OnFinished()));
    w.owner->StopCoroutine(handle);
    Owner& other = Engine::GameObject::Create("other").AddComponent<Owner>();
    other.StartCoroutine(
        CoroutineUtils::LerpFloat(0.0f, 1.0f, 1.0f, disabled.OnValue(), disabled.OnFinished()));
    // Disabling the component is enough to end its routines; no handle is used for this one.
    other.SetEnabled(false);
    // Six frames add 1.8 s, more than the tweens would need to finish if either were still
    // running.
    w.world.Step(6);
    // The single value comes from the step that ran inside the starting call.
    EXPECT_EQ(stopped.values.size(), 1u);
    EXPECT_EQ(disabled.values.size(), 1u);
    EXPECT_EQ(stopped.finished + disabled.finished, 0);
}

TEST(CoroutineUtils, RequiredCallbacksMustBeGiven)
{
    TweenWorld w;
    // None of these routines is started, so the error has to come from the call that creates the
    // routine. A check that waited for the first step would not throw here and would fail the
    // test.
    EXPECT_THROW((void)CoroutineUtils::LerpFloat(0.0f, 1.0f, 1.0f, nullptr), Engine::NullReferenceError);
    EXPECT_THROW(
        (void)CoroutineUtils::LerpColour(Engine::Color::Black(), Engine::Color::White(), 1.0f, nullptr),
        Engine::NullReferenceError);
    EXPECT_THROW((void)CoroutineUtils::Delay(1.0f, nullptr), Engine::NullReferenceError);
    EXPECT_THROW((void)CoroutineUtils::WaitFrames(1, nullptr), Engine::NullReferenceError);
}

TEST(CoroutineUtils, ATweenWhoseTargetIsDestroyedStopsWithALoggedError)
{
    TweenWorld w;
    // The error is expected, so it is kept off the console. The console setting and the listener
    // belong to the log rather than to this test, so both are put back at the end.
    Engine::Log::SetConsoleEnabled(false);
    int errors = 0;
    const int token =
        Engine::Log::AddListener([&](const std::string&, const std::string&, Engine::LogType type)
                                 { errors += type == Engine::LogType::Error ? 1 : 0; });
    Engine::GameObject& mover = Engine::GameObject::Create("mover");
    int finished = 0;
    // The empty braces leave out the value callback, which is optional for tweens that write to a
    // target themselves.
    w.Start(CoroutineUtils::MoveTo(mover.Transform(), Vec3(0.0f), Vec3(1.0f), 1.0f, PXEase::Type::LINEAR, {},
                                   [&] { ++finished; }));
    // The routine is now halfway between steps and still refers to the destroyed transform. The
    // mover reference must not be used from here on.
    Engine::Object::DestroyImmediate(&mover);
    w.world.Step(5);
    // The listener refers to the local error counter, so it has to be removed before the test
    // returns.
    Engine::Log::RemoveListener(token);
    Engine::Log::SetConsoleEnabled(true);
    // One error over five frames shows that the routine ended at the failed step instead of
    // failing again in each later frame.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(finished, 0);
}

TEST(CoroutineUtils, InternalFormsRunWithTheEaseFunctionTheyAreGiven)
{
    TweenWorld w;
    const PXGameplay::EaseFunction square = [](float x) { return x * x; };
    Recorded r;
    w.Start(CoroutineUtils::LerpFloatInternal(0.0f, 10.0f, 1.0f, square, r.OnValue(), r.OnFinished()));
    Engine::Transform& parent = Engine::GameObject::Create("parent").Transform();
    parent.SetPosition({100.0f, 0.0f, 0.0f});
    Engine::Transform& child = Engine::GameObject::Create("child", &parent).Transform();
    std::vector<Vec3> moves;
    // The leading true selects the local position, so the child moves within its parent's frame
    // and keeps the parent's 100 on X.
    w.Start(CoroutineUtils::MoveToInternal(true, child, Vec3(0.0f), Vec3(0.0f, 4.0f, 0.0f), 0.6f, square,
                                           [&](Vec3 v) { moves.push_back(v); }));
    w.world.Step(4);
    // Squaring the time fractions 0.3, 0.6 and 0.9 gives 0.09, 0.36 and 0.81 of the way to 10; the
    // fourth step is clamped to the end.
    ExpectValues(r.values, {0.9f, 3.6f, 8.1f, 10.0f});
    EXPECT_EQ(r.finished, 1);
    ASSERT_EQ(moves.size(), 3u);             // 0.6 s is reached, not crossed, by the second step
    ExpectVec(moves[0], {0.0f, 1.0f, 0.0f}); // (0.3 / 0.6)^2 of the way
    EXPECT_EQ(child.LocalPosition(), Vec3(0.0f, 4.0f, 0.0f));
    ExpectVec(child.Position(), {100.0f, 4.0f, 0.0f});
}

TEST(AutoExtensions, TweensRunOnTheSharedRunnerWhateverTheirTargetDoes)
{
    TweenWorld w;
    Engine::GameObject& mover = Engine::GameObject::Create("mover");
    int finished = 0;
    // No owner is passed. The routine still takes its first step inside this call, so the object
    // is already halfway, at 3 of 6, on the next line.
    AutoExtensions::AutoMoveTo(mover.Transform(), Vec3(0.0f), Vec3(0.0f, 6.0f, 0.0f), 0.6f,
                               PXEase::Type::LINEAR, {}, [&] { ++finished; });
    EXPECT_EQ(mover.Transform().Position(), Vec3(0.0f, 3.0f, 0.0f));
    mover.SetActive(false); // the routine belongs to the runner, not to the target
    w.world.Step(3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(mover.Transform().Position(), Vec3(0.0f, 6.0f, 0.0f));

    // The handle stops it on the runner.
    Engine::Material material;
    const Engine::RoutineHandle handle =
        AutoExtensions::AutoLerpColourTo(material, Engine::Color::Black(), Engine::Color::White(), 0.6f);
    // The handle has to be given to the shared runner, since that is where the routine was
    // started; the test's own owner plays no part in it.
    PXCore::Utils::CoroutineHelper::Instance()->Stop(handle);
    w.world.Step(3);
    // The colour stays at the 0.5 written by the first step: stopping neither jumps to the end
    // colour nor restores the start.
    EXPECT_NEAR(material.Color().r, 0.5f, 1e-5f);
}
