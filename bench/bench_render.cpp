// The reference scene (about 200 meshes, 2 canvases with 50 texts, 500 particles) at 720x1280:
// the CPU side of building a frame (culling, sorting, batching, particle and UI mesh building) without
// a GPU, and whole frames drawn headless through software GL.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace Engine;

// Build sets these out 20 to a row, so 200 gives ten rows: x runs from -6 to 5.4 and z from 0 to
// 10.8.
constexpr int MESHES = 200;
// Counts slots, not texts alone: Build gives slots 0, 5, 10, 15 and 20 an Image, which leaves 20
// texts on each canvas and 40 in Scene::texts. CpuFrame's indices depend on that 20, so change
// them together.
constexpr int TEXTS_PER_CANVAS = 25;
constexpr int PARTICLES = 500;

// Owns the meshes and materials, which the renderers receive as raw pointers; the other members
// only point at components of game objects. The benchmarks call Stop while their Scene is still in
// scope, so these resources outlive the running application.
struct Scene
{
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<Text*> texts;
    Camera* camera = nullptr;
    ParticleSystem* particles = nullptr;
};

// A field of stumps, trees and crates in front of the camera, a spray of particles and two canvases.
void Build(Scene& s)
{
    s.meshes.push_back(ProceduralMesh::Cylinder(0.5f, 0.3f, 32));
    s.meshes.push_back(ProceduralMesh::Ring(0.45f, 0.55f, 0.1f, 32));
    s.meshes.push_back(ProceduralMesh::Cone(0.5f, 1.2f, 20));
    s.meshes.push_back(ProceduralMesh::Sphere(0.3f, 16, 12));
    s.meshes.push_back(ProceduralMesh::Box(Vec3(0.4f)));
    s.meshes.push_back(ProceduralMesh::RingSegment(0.2f, 0.5f, 0.3f, 0, 40, 6));
    for (int i = 0; i < 8; ++i)
    {
        // Indices 0 to 6 use Lit and index 7 CrossSection. Hues are an eighth of a turn apart, so
        // the last one is 0.875.
        auto m = std::make_unique<Material>(i == 7 ? "CrossSection" : "Lit");
        m->SetColor(Color::HSVToRGB(static_cast<float>(i) / 8.0f, 0.5f, 0.8f));
        s.materials.push_back(std::move(m));
    }
    GameObject& cam = GameObject::Create("Camera");
    cam.Transform().SetPosition({0, 6, -12});
    cam.Transform().SetRotation(Math::Euler({25, 0, 0}));
    s.camera = &cam.AddComponent<Camera>();
    GameObject& sun = GameObject::Create("Sun");
    sun.Transform().SetRotation(Math::Euler({50, -30, 0}));
    sun.AddComponent<Light>();
    for (int i = 0; i < MESHES; ++i)
    {
        GameObject& o = GameObject::Create("Mesh");
        o.Transform().SetPosition(
            {static_cast<float>(i % 20) * 0.6f - 6.0f, 0.0f, static_cast<float>(i / 20) * 1.2f});
        // 37 and 360 share no factor, so all 200 yaw angles differ while staying the same in every
        // run: mesh 10 gets 370 % 360, which is 10 degrees.
        o.Transform().SetRotation(Math::Euler({0, static_cast<float>(i * 37 % 360), 0}));
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        // The mesh changes with every object and the material after every seven, so neighbours
        // differ in shape but share a material. Object 6 has mesh 0 with material 0, object 7 mesh
        // 1 with material 1, and object 56 starts the materials again.
        r.SetMesh(s.meshes[static_cast<size_t>(i) % s.meshes.size()].get());
        r.SetSharedMaterial(s.materials[static_cast<size_t>(i / 7) % s.materials.size()].get());
        // Some renderers own their material, as the stump's slices do once they are being cut.
        if (i % 25 == 0)
            r.GetMaterial().SetVector("_PlanePosition", {0, 0.1f, 0, 1});
    }
    GameObject& spray = GameObject::Create("Particles");
    spray.Transform().SetPosition({0, 1, 2});
    s.particles = &spray.AddComponent<ParticleSystem>();
    s.particles->SetEmissionRate(0);
    // All particles come from the single Emit below, as the emission rate is zero. At 1/60 s a
    // frame this lifetime lasts 60 million frames, so the particle load does not fade during a
    // measurement.
    s.particles->SetStartLifetime(1e6f);
    s.particles->SetStartSpeed(0.2f);
    s.particles->SetShapeAngle(80);
    s.particles->SetMaxParticles(PARTICLES);
    s.particles->Emit(PARTICLES);

    for (int c = 0; c < 2; ++c)
    {
        GameObject& canvasObject = GameObject::Create("Canvas", nullptr, GameObject::TransformKind::Rect);
        Canvas& canvas = canvasObject.AddComponent<Canvas>();
        canvas.SetSortingOrder(c);
        for (int t = 0; t < TEXTS_PER_CANVAS; ++t)
        {
            GameObject& o =
                GameObject::Create("Text", &canvasObject.Transform(), GameObject::TransformKind::Rect);
            auto& rect = static_cast<RectTransform&>(o.Transform());
            rect.SetAnchorMin({0, 0});
            rect.SetAnchorMax({0, 0});
            rect.SetSizeDelta({320, 40});
            // The two canvases stand side by side, at x 180 and 540, and the slots run from y 40
            // to 1192. Steps of 360 and 48 exceed the 320 by 40 slot size, so slots do not
            // overlap.
            rect.SetAnchoredPosition(
                {180.0f + 360.0f * static_cast<float>(c), 40.0f + 48.0f * static_cast<float>(t)});
            if (t % 5 == 0)
                o.AddComponent<Image>().SetColor({0, 0, 0, 0.3f});
            else
            {
                Text& text = o.AddComponent<Text>();
                text.SetFontSize(28);
                text.SetText("Score " + std::to_string(t * 1234) + " <b>best</b>");
                s.texts.push_back(&text);
            }
        }
    }
}

// The process id keeps benchmark programs running at the same time out of each other's folder.
// Repeated calls in one process give the same path, and create_directories accepts a folder that
// already exists.
std::filesystem::path TempFolder()
{
    auto path =
        std::filesystem::temp_directory_path() / ("stumpcut-bench-render-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
}

// The manual clock and the fixed seed keep simulated time and random values independent of the
// machine's speed. Each call needs a matching Stop before the next benchmark starts the
// application again.
void Start(std::unique_ptr<Platform> platform)
{
    Log::SetConsoleEnabled(false);
    ApplicationConfig config;
    config.platform = std::move(platform);
    config.clock = std::make_unique<ManualClock>(1.0 / 60.0);
    config.dataFolder = TempFolder();
    config.randomSeed = 7;
    Application::Initialise(std::move(config));
}

void Stop()
{
    // Copied before Shutdown, because the path is still needed afterwards: the folder is deleted
    // only once the application has stopped.
    const auto folder = Application::DataFolder();
    Application::Shutdown();
    std::filesystem::remove_all(folder);
}

// One frame's CPU work: particles simulated, UI laid out and its meshes built, the camera's view culled,
// sorted and batched. `changeTexts` rewrites a text on each canvas every frame, so both canvas meshes
// are rebuilt every frame (the worst case; an unchanged UI costs a few checks).
void CpuFrame(benchmark::State& state, bool changeTexts)
{
    Start(std::make_unique<NullPlatform>(Vec2(720, 1280)));
    Scene scene;
    Build(scene);
    // Brings the new UI up to date before the rebuild count is read, so the first layout counts
    // neither as time nor as a rebuild.
    UISystem::Instance().UpdateNow();
    DrawList list;
    int frame = 0;
    const uint64_t rebuildsBefore = UISystem::Instance().MeshRebuildCount();
    for (auto _ : state)
    {
        ++frame;
        if (changeTexts)
        {
            // The first canvas owns texts 0 to 19 and the second 20 to 39. Frame 1 changes texts 1
            // and 21, and frame 20 wraps round to 0 and 20.
            scene.texts[static_cast<size_t>(frame) % 20]->SetText("Score " + std::to_string(frame));
            scene.texts[20 + static_cast<size_t>(frame) % 20]->SetText("Best " + std::to_string(frame));
        }
        scene.particles->Simulate(1.0f / 60.0f);
        UISystem::Instance().UpdateNow();
        RenderSystem::BuildView(*scene.camera, list);
        benchmark::DoNotOptimize(list.Batches().data());
    }
    state.counters["canvasRebuildsPerFrame"] =
        static_cast<double>(UISystem::Instance().MeshRebuildCount() - rebuildsBefore) /
        static_cast<double>(state.iterations());
    // Item and batch counts describe the last view built, not a sum over the frames.
    state.counters["items"] = static_cast<double>(list.ItemCount());
    state.counters["batches"] = static_cast<double>(list.Batches().size());
    state.counters["canvasBatches"] = 0;
    for (const UICanvasMesh* mesh : UISystem::Instance().CanvasMeshes())
        state.counters["canvasBatches"] += static_cast<double>(mesh->batches.size());
    Stop();
}

void BM_FrameBuildCpu_TextsChanging(benchmark::State& state)
{
    CpuFrame(state, true);
}
void BM_FrameBuildCpu_Steady(benchmark::State& state)
{
    CpuFrame(state, false);
}

// Whole frames through Application::Step, drawn by software GL (llvmpipe) into the offscreen frame.
void BM_FrameHeadlessSoftwareGL(benchmark::State& state)
{
    SdlPlatformOptions options;
    options.headless = true;
    std::unique_ptr<SdlPlatform> platform;
    try
    {
        platform = std::make_unique<SdlPlatform>(options);
    }
    catch (const std::exception& e)
    {
        // The application has not been started at this point, so returning without Stop is
        // correct.
        state.SkipWithError(e.what());
        return;
    }
    Start(std::move(platform));
    RenderSystem& render = RenderSystem::Get();
    render.StartDevice();
    Scene scene;
    Build(scene);
    // One frame outside the loop keeps first-frame work out of the measured time.
    Application::Step();
    double buildMs = 0.0;
    for (auto _ : state)
    {
        Application::Step();
        // Collects the build part of each frame, so that it can be reported beside the whole frame
        // time, which also includes drawing.
        buildMs += render.LastFrame().buildMilliseconds;
    }
    state.counters["drawCalls"] = render.LastFrame().drawCalls;
    // STUMPCUT_BENCH_PICTURE=FILE.png keeps the last frame, to see what was measured.
    if (const char* picture = std::getenv("STUMPCUT_BENCH_PICTURE"))
        Screenshot::CaptureFrame(picture);
    state.counters["buildMsPerFrame"] = buildMs / static_cast<double>(state.iterations());
    Stop();
}

BENCHMARK(BM_FrameBuildCpu_TextsChanging)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameBuildCpu_Steady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHeadlessSoftwareGL)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

BENCHMARK_MAIN();
