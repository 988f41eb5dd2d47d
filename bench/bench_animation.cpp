// The animation phase: 500 animators, each playing a looping clip of three curves on its own object,
// advanced as the frame loop does; and spline controllers riding a curved path.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/paths/SplineController.h"
#include "engine/paths/SplinePath.h"
#include "engine/paths/SplineSystem.h"
#include "engine/testing/World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
// Both benchmarks fill a fresh world before the timed loop and then call one system's Animate
// directly with a fixed time step, so the rest of a frame stays out of the figures. The animators
// share one clip and one controller. The spline riders share one path, which is edited inside the
// timed loop, so that figure includes the edit.
constexpr int ANIMATORS = 500;
constexpr float FRAME = 1.0f / 60.0f;

std::unique_ptr<Engine::AnimationClip> ThreeCurveClip()
{
    auto clip = std::make_unique<Engine::AnimationClip>();
    // The three curves all end at 2 s and so wrap together. x comes back to 0 and 360 degrees is
    // the same pose as 0, while y drops from 3 to 0 at the wrap.
    clip->SetCurve(
        "", "", "localPosition.x",
        Engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 0.0f}, {1.5f, -2.0f}, {2.0f, 0.0f}}));
    clip->SetCurve("", "", "localPosition.y", Engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 3.0f));
    clip->SetCurve("", "", "localEulerAngles.z", Engine::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 360.0f));
    clip->SetLooping(true);
    return clip;
}

void BM_AnimationPhase(benchmark::State& state)
{
    Engine::Log::SetConsoleEnabled(false);
    Engine::Testing::World world;
    Engine::RegisterEngineTypes();
    const std::unique_ptr<Engine::AnimationClip> clip = ThreeCurveClip();
    Engine::AnimatorController controller;
    controller.AddState(controller.AddLayer("Base Layer"), "Spin", clip.get());
    for (int i = 0; i < ANIMATORS; ++i)
    {
        Engine::Animator& animator = Engine::GameObject::Create("Spinner").AddComponent<Engine::Animator>();
        animator.SetController(&controller);
        // Animator 250 gets 0.5 and the last one 0.998, so the animators don't all sample the same
        // keys in the same frame.
        animator.Play("Spin", 0, static_cast<float>(i) / ANIMATORS); // spread over the clip
    }
    Engine::AnimationSystem& system = Engine::AnimationSystem::Get();
    system.Animate(FRAME); // the first update binds the curves
    for (auto _ : state)
        system.Animate(FRAME);
    state.counters["animators"] = system.AnimatorCount();
    // Inverting the rate gives seconds per animator: an iteration of 50 us yields 50e-6 / 500 =
    // 1e-7, printed as 100n.
    state.counters["per_animator_ns"] =
        benchmark::Counter(static_cast<double>(ANIMATORS),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimationPhase)->Unit(benchmark::kMicrosecond);

void BM_SplineControllers(benchmark::State& state)
{
    Engine::Log::SetConsoleEnabled(false);
    Engine::Testing::World world;
    Engine::SplinePath& path = Engine::GameObject::Create("Ring").AddComponent<Engine::SplinePath>();
    for (int i = 0; i < 12; ++i)
    {
        // The last angle is 5.5 radians, short of a full turn, so no point overlaps the first,
        // which lies at (4, 0, 0).
        const float a = static_cast<float>(i) * 0.5f;
        path.AddControlPoint({4.0f * std::cos(a), 0.0f, 4.0f * std::sin(a)});
    }
    const int riders = static_cast<int>(state.range(0));
    for (int i = 0; i < riders; ++i)
    {
        Engine::SplineController& c =
            Engine::GameObject::Create("Saw").AddComponent<Engine::SplineController>();
        c.SetSpline(&path);
        c.SetSpeed(0.0f);
        // The control points must be in place by now, because the spacing is taken from the path's
        // length: of 100 riders, number 50 is put halfway.
        c.SetPosition(path.Length() * static_cast<float>(i) / static_cast<float>(riders));
    }
    Engine::SplineSystem& system = Engine::SplineSystem::Get();
    // Taken modulo 10 this gives heights from 0 to 0.09, and two iterations in a row never set the
    // same point.
    int frame = 0;
    for (auto _ : state)
    {
        // The chainsaw drags control point 0 every frame, so the arc-length table is rebuilt each time.
        path.SetControlPoint(0, {4.0f, 0.01f * static_cast<float>(frame++ % 10), 0.0f});
        system.Animate(FRAME);
    }
}
// One rider shows mostly the cost of the path edit; the step to 100 shows what each further rider
// adds.
BENCHMARK(BM_SplineControllers)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
