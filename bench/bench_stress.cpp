// How the frame grows with the scene: a stump of N wedge pieces (boxes on kinematic bodies with a mesh
// child each, as the game's rings are built) loaded as a scene file, and a scene of N plain objects.
// For each size: the load frames, a steady frame, a frame with every piece in flight, the frame that
// destroys them all, the heap allocations of the steady (quiet) frames, and a steady frame of the
// stump while something else makes the physics steps run ("stepped"). Null renderer, fixed 60 Hz frames; each
// figure is the best of a few runs, so the machine's other work stays out of it.
#include "Allocations.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int WEDGES = 8; // a ring's wedges, as the game builds them; a bigger stump has more rings
constexpr int RUNS = 3;
constexpr int STEADY_FRAMES = 120;
constexpr int FLIGHT_FRAMES = 60;
constexpr int SETTLE_FRAMES = 3; // after the load is done: its Start frame and the first physics steps

nlohmann::json Piece(const std::string& name, const std::string& mesh, float angle, float radius, float y)
{
    const float x = std::cos(angle) * radius, z = std::sin(angle) * radius;
    return {{"name", name},
            {"transform", {{"position", {x, y, z}}}},
            {"components",
             {{{"type", "Engine::BoxCollider"}, {"m_size", {0.32, 0.27, 0.32}}},
              {{"type", "Engine::Rigidbody"}, {"m_mass", 1}, {"m_isKinematic", true}}}},
            {"children",
             {{{"name", "Mesh"},
               {"transform", {{"position", {-x, 0, -z}}}},
               {"components",
                {{{"type", "Engine::MeshRenderer"},
                  {"m_mesh", {{"asset", "Game/Meshes/" + mesh}}},
                  {"m_material", {{"asset", "Game/Materials/WoodLight"}}}}}}}}}};
}

// Rings of wood and bark wedges, two pieces a wedge, as the game's generator lays them out: the
// pieces of a ring sit side by side and the rings one above the other, so no two boxes overlap.
nlohmann::json StumpScene(int pieces)
{
    const int wedges = WEDGES;
    const int ringCount = pieces / WEDGES / 2;
    nlohmann::json rings = nlohmann::json::array();
    for (int i = 0; i < ringCount; ++i)
    {
        nlohmann::json children = nlohmann::json::array();
        const float y = 0.75f + 0.3f * static_cast<float>(i);
        for (int k = 0; k < wedges; ++k)
        {
            const float angle = (static_cast<float>(k) + 0.5f) * 6.2831853f / static_cast<float>(wedges);
            const std::string n = std::to_string(k);
            const std::string m = std::to_string(k);
            children.push_back(Piece("Wood" + n, "Wood" + m, angle, 0.775f, y));
            children.push_back(Piece("Bark" + n, "Bark" + m, angle, 1.05f, y));
        }
        rings.push_back({{"name", "Ring" + std::to_string(i)}, {"children", children}});
    }
    return {{"name", "Stress"}, {"objects", {{{"name", "Stump"}, {"children", rings}}}}};
}

// An asset folder holding the repository's resources and one extra scene.
class StressAssets
{
public:
    explicit StressAssets(const nlohmann::json& scene)
        : m_folder(std::filesystem::temp_directory_path() / ("stumpcut-stress-" + std::to_string(::getpid())))
    {
        const std::filesystem::path repo = std::filesystem::path(STUMPCUT_ASSET_DIR);
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "Scenes");
        std::filesystem::create_directory_symlink(repo / "Resources", m_folder / "Resources");
        std::ofstream(m_folder / "Scenes" / "scenes.json") << R"({"scenes": ["Stress"]})";
        std::ofstream(m_folder / "Scenes" / "Stress.scene.json") << scene.dump();
    }
    ~StressAssets() { std::filesystem::remove_all(m_folder); }
    const std::filesystem::path& Folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
};

struct Frame
{
    double ms = 0.0;
    int64_t allocations = 0;
};

Frame Step()
{
    const int64_t before = Bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    Engine::Application::Step();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return {ms, Bench::AllocationCount() - before};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures
{
    double load1 = 1e9, load2 = 1e9; // the two worst load frames
    double loadFrames = 1e9;         // frames from the request to the load being done
    double steady = 1e9;             // median steady frame
    double stepped = 1e9;            // the same while a trigger far off moves, so every physics step runs
    double flight = 1e9;             // median frame with every piece in flight
    double flightMax = 1e9;
    double destroy = 1e9; // the frame that destroys everything
    double quietAllocations = 1e9;

    void Keep(const Figures& run)
    {
        load1 = std::min(load1, run.load1);
        load2 = std::min(load2, run.load2);
        loadFrames = std::min(loadFrames, run.loadFrames);
        steady = std::min(steady, run.steady);
        stepped = std::min(stepped, run.stepped);
        flight = std::min(flight, run.flight);
        flightMax = std::min(flightMax, run.flightMax);
        destroy = std::min(destroy, run.destroy);
        quietAllocations = std::min(quietAllocations, run.quietAllocations);
    }
};

void SteadyFrames(Figures& figures)
{
    std::vector<double> frames;
    int64_t allocations = 0;
    for (int i = 0; i < STEADY_FRAMES; ++i)
    {
        const Frame f = Step();
        frames.push_back(f.ms);
        allocations += f.allocations;
    }
    figures.steady = Median(frames);
    figures.quietAllocations = static_cast<double>(allocations) / STEADY_FRAMES;
}

Figures StumpRun(int pieces)
{
    StressAssets assets(StumpScene(pieces));
    Engine::Testing::World world(1.0 / 60.0, {720.0f, 1280.0f}, assets.Folder());
    world.Step(10);
    Figures figures;
    const auto operation = Engine::SceneManager::LoadSceneAsync("Stress", Engine::LoadSceneMode::Additive);
    std::vector<double> load;
    while (!operation->IsDone())
        load.push_back(Step().ms);
    figures.loadFrames = static_cast<double>(load.size());
    for (int i = 0; i < SETTLE_FRAMES; ++i)
        load.push_back(Step().ms);
    std::sort(load.rbegin(), load.rend());
    figures.load1 = load[0];
    figures.load2 = load[1];
    world.Step(30);
    SteadyFrames(figures);

    // A trigger far from the stump moved every frame: nothing about the stump changes, but each physics
    // step has to run.
    Engine::GameObject& mover = Engine::GameObject::Create("Mover");
    mover.Transform().SetPosition({50.0f, 0.0f, 0.0f});
    mover.AddComponent<Engine::SphereCollider>().SetIsTrigger(true);
    world.Step(3);
    std::vector<double> stepped;
    for (int i = 0; i < STEADY_FRAMES; ++i)
    {
        mover.Transform().Translate({0.0f, 0.001f, 0.0f});
        stepped.push_back(Step().ms);
    }
    figures.stepped = Median(stepped);
    Engine::Object::DestroyImmediate(&mover);
    world.Step(3);

    // Every piece let go at once and flung outwards, as a cut ring's groups are.
    Engine::Scene& scene = *Engine::SceneManager::GetSceneByName("Stress");
    Engine::GameObject& stump = *scene.GetRootGameObjects().front();
    for (Engine::Rigidbody* body : stump.GetComponentsInChildren<Engine::Rigidbody>())
    {
        body->SetIsKinematic(false);
        body->AddForce(body->Transform().LocalPosition() * 3.0f, Engine::ForceMode::VelocityChange);
    }
    std::vector<double> flight;
    for (int i = 0; i < FLIGHT_FRAMES; ++i)
        flight.push_back(Step().ms);
    figures.flight = Median(flight);
    figures.flightMax = *std::max_element(flight.begin(), flight.end());

    Engine::Object::Destroy(&stump);
    figures.destroy = Step().ms;
    return figures;
}

Figures ObjectsRun(int objects)
{
    Engine::Testing::World world(1.0 / 60.0);
    world.Step(10);
    Figures figures;
    std::vector<Engine::GameObject*> created;
    created.reserve(static_cast<size_t>(objects));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < objects; ++i)
        created.push_back(&Engine::GameObject::Create("Object"));
    figures.load1 =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    figures.load2 = Step().ms;
    figures.loadFrames = 1;
    world.Step(30);
    SteadyFrames(figures);
    figures.flight = figures.flightMax = figures.stepped = 0.0;
    for (Engine::GameObject* object : created)
        Engine::Object::Destroy(object);
    figures.destroy = Step().ms;
    return figures;
}

void Report(const char* what, int count, const std::function<Figures(int)>& run)
{
    Figures best;
    for (int i = 0; i < RUNS; ++i)
        best.Keep(run(count));
    std::printf("%-8s %6d  %9.3f %9.3f %6.0f  %9.4f  %9.3f %9.3f  %9.3f  %8.2f  %9.4f\n", what, count,
                best.load1, best.load2, best.loadFrames, best.steady, best.flight, best.flightMax,
                best.destroy, best.quietAllocations, best.stepped);
    std::fflush(stdout);
}
} // namespace

int main()
{
    Engine::Log::SetConsoleEnabled(false);
    std::printf(
        "times in ms; load = the two worst frames of a scene load and the %d after it (objects: creating "
        "them, then the next frame); frames = frames the load took; allocs = heap allocations per steady "
        "frame; the load budget is %.1f ms a frame\n",
        SETTLE_FRAMES, Engine::SceneManager::DEFAULT_ASYNC_LOAD_BUDGET * 1000.0);
    std::printf("%-8s %6s  %9s %9s %6s  %9s  %9s %9s  %9s  %8s  %9s\n", "scene", "N", "load1", "load2",
                "frames", "steady", "flight", "flightMax", "destroy", "allocs", "stepped");
    for (int pieces : {80, 320, 1280})
        Report("pieces", pieces, StumpRun);
    for (int objects : {2000, 8000, 32000})
        Report("objects", objects, ObjectsRun);
    return 0;
}
