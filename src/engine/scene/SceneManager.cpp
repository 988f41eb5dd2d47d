#include "engine/scene/SceneManager.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/ObjectFileParser.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/UISystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <stdexcept>

namespace Engine
{
namespace
{
// Names the list in errors; the path itself is built from the asset folder.
const char* const SCENE_LIST_LABEL = "Scenes/scenes.json";

// A scene file read, parsed a slice at a time, then its objects built detached (nothing wakes before they
// are placed).
struct LoadJob
{
    std::string name;
    std::string label;
    std::unique_ptr<ObjectFileParser> parser; // until the document is complete
    nlohmann::json document;
    std::unique_ptr<SceneFileBuilder> builder;
    uintmax_t fileBytes = 0;
    bool prepared = false; // the systems its components need are built
};

// On a manual clock a step stands for some 2.5 us of work, and reading or parsing a file counts the steps
// it would take as measured on a desktop: the read from the page cache about 8 KB a step, the parse (of the
// scene file, or of the asset files a component loads) about 512 bytes a step, as it runs cold in the first
// frames.
constexpr double READ_COST_BYTES_PER_STEP = 8192.0;
constexpr double PARSE_COST_BYTES_PER_STEP = 512.0;
// A parse step takes about this much of the text: some tens of microseconds, so a frame on the wall clock
// overruns its budget by little.
constexpr size_t PARSE_BYTES_PER_STEP = 4096;
// Freeing a big scene's document whole takes milliseconds (a heap block for every value and member), so
// once the scene is placed it is freed as load work, this many values a step (some microseconds).
constexpr size_t RELEASE_VALUES_PER_STEP = 8;

// Frees up to `count` values of the pile: a container's values move to the pile (a move leaves null
// behind), so the container itself goes cheaply; false once the pile is empty.
bool ReleaseSome(std::vector<nlohmann::json>& pile, size_t count)
{
    for (; count > 0 && !pile.empty(); --count)
    {
        nlohmann::json value = std::move(pile.back());
        pile.pop_back();
        if (value.is_array())
            for (nlohmann::json& element : value)
                pile.push_back(std::move(element));
        else if (value.is_object())
            for (auto& member : value.items())
                pile.push_back(std::move(member.value()));
    }
    return !pile.empty();
}

struct Request
{
    bool unload = false;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    Scene* scene = nullptr; // unloads
    std::shared_ptr<AsyncOperation> operation;
    bool spread = false;          // a load that goes on step by step within each frame's budget
    std::unique_ptr<LoadJob> job; // once it has begun
};

// The cached scenes.json, valid while `read` is set and the asset folder is still `folder`.
struct SceneList
{
    bool read = false;
    std::filesystem::path folder; // the asset folder it was read from
    std::vector<std::string> names;
};

struct State
{
    std::vector<std::unique_ptr<Scene>> scenes; // loaded, in load order
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    std::deque<Request> pending;            // in request order; the first may be a load under way
    std::deque<std::function<bool()>> work; // load work, the first under way
    SceneList list;
    double loadBudget = SceneManager::DEFAULT_ASYNC_LOAD_BUDGET;
};
// Built on first use, so it does not depend on the order in which static objects are initialised.
State& S()
{
    static State state;
    return state;
}

// The pointer is compared, not dereferenced, because a queued unload may point to a scene deleted
// since. The persistent scene is not in this list and gives false.
bool IsLoaded(const Scene* scene)
{
    const auto& scenes = S().scenes;
    return std::any_of(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == scene; });
}

// The position in scenes.json, or -1 when unlisted: with ["Menu", "Game"], "Game" gives 1. It may
// have to read the file, so it can throw AssetError.
int32_t BuildIndexOf(std::string_view name)
{
    const auto& names = SceneManager::LoadableScenes();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int32_t>(it - names.begin());
}

void RequireLoadable(std::string_view name)
{
    if (BuildIndexOf(name) < 0)
        throw AssetError("Scene \"" + std::string(name) + "\" is not listed in " + SCENE_LIST_LABEL +
                         "; it cannot be loaded");
}

// Destroys the scene's objects, tells the listeners, and forgets the scene.
void UnloadNow(Scene& scene)
{
    // Objects go first, so listeners of sceneUnloaded get a scene that is already empty and marked
    // unloaded but still exists.
    scene.Internal_DestroyAll();
    scene.Internal_SetLoaded(false);
    SceneManager::sceneUnloaded.Send(scene);
    // Frees the Scene, so the reference is dead afterwards. Its own destroy pass catches objects
    // that a listener put into the scene.
    SceneManager::Internal_RemoveScene(scene);
}

bool ExecuteUnload(const Request& request)
{
    if (!IsLoaded(request.scene))
    {
        Log::Warning("SceneManager: \"" + request.name + "\" was unloaded already");
        return false;
    }
    if (S().scenes.size() == 1)
    {
        Log::Warning("SceneManager: \"" + request.name + "\" is the only loaded scene; it stays loaded");
        return false;
    }
    UnloadNow(*request.scene);
    return true;
}

std::unique_ptr<LoadJob> BeginLoad(std::string_view name)
{
    RequireLoadable(name);
    auto job = std::make_unique<LoadJob>();
    job->name = std::string(name);
    job->label = "Scenes/" + job->name + ".scene.json";
    const std::filesystem::path file = Application::AssetFolder() / "Scenes" / (job->name + ".scene.json");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        throw AssetError(job->label + ": the file of scene \"" + job->name + "\" is missing");

    // Everything that can fail happens before the loaded scenes are touched.
    job->parser = std::make_unique<ObjectFileParser>(ObjectFile::ReadFile(file, job->label), job->label);
    job->fileBytes = job->parser->Size();
    return job;
}

// Once the whole file is parsed: the document's checks and the builder of its objects.
void BeginBuild(LoadJob& job)
{
    job.document = job.parser->TakeDocument();
    job.parser.reset();
    const nlohmann::json& document = job.document;
    if (!document.is_object())
        throw AssetError(job.label + ": expected {\"name\": \"" + job.name + "\", \"objects\": [...]}");
    for (const auto& item : document.items())
        if (item.key() != "name" && item.key() != "objects")
            Log::Warning(job.label + ": unknown key \"" + item.key() + "\"; it is ignored");
    if (const auto named = document.find("name"); named != document.end() && *named != job.name)
        Log::Warning(job.label + ": the file calls the scene " + named->dump() + "; it loads as \"" +
                     job.name + "\"");
    if (!document.contains("objects"))
        job.document["objects"] = nlohmann::json::array();
    job.builder = std::make_unique<SceneFileBuilder>(job.document["objects"], job.label);
}

// Places the built roots as the new scene and wakes them together, as one step: a scene's Awake and
// OnEnable calls never spread over frames, so they keep the order a whole load gives them.
Scene& FinishLoad(LoadJob& job, LoadSceneMode mode)
{
    std::vector<std::unique_ptr<GameObject>> roots = job.builder->TakeRoots();
    State& s = S();
    if (mode == LoadSceneMode::Single)
    {
        std::vector<Scene*> loaded;
        for (const auto& scene : s.scenes)
            loaded.push_back(scene.get());
        for (Scene* scene : loaded)
            if (IsLoaded(scene))
                UnloadNow(*scene);
    }
    s.scenes.push_back(std::make_unique<Scene>(job.name, BuildIndexOf(job.name)));
    Scene& scene = *s.scenes.back();
    if (mode == LoadSceneMode::Single || !s.active)
        s.active = &scene;
    if (mode == LoadSceneMode::Single)
        Detail::Times().levelLoadTime = Time::Time();
    Detail::PlaceRootsInScene(std::move(roots), scene);
    SceneManager::sceneLoaded.Send(scene, mode);
    return scene;
}

// Systems that build something big at their first use (Bullet's world) build it now, so that placing
// the scene, a step of its own, stays short.
void PrepareSystems(const SceneFileBuilder& builder)
{
    Physics* physics = Physics::Current();
    if (physics && !physics->IsPrepared() &&
        (builder.HasComponentOf(Collider::StaticType()) || builder.HasComponentOf(Rigidbody::StaticType())))
        physics->Prepare();
}

// Takes the load's steps while `mayStep` allows: the file, each object, each component's fields, the
// systems it needs, then the scene itself. True once the scene is loaded.
template <class MayStep, class Charge> bool StepLoad(Request& request, MayStep& mayStep, Charge& charge)
{
    if (!request.job)
    {
        if (!mayStep())
            return false;
        request.job = BeginLoad(request.name);
        charge(static_cast<double>(request.job->fileBytes) / READ_COST_BYTES_PER_STEP);
    }
    LoadJob& job = *request.job;
    while (job.parser)
    {
        if (!mayStep())
            return false;
        ObjectFileParser& parser = *job.parser;
        const size_t parsed = parser.BytesParsed();
        const bool done = parser.Step(PARSE_BYTES_PER_STEP);
        charge(static_cast<double>(parser.BytesParsed() - parsed) / PARSE_COST_BYTES_PER_STEP);
        if (done)
            BeginBuild(job);
    }
    SceneFileBuilder& builder = *job.builder;
    while (!builder.Done())
    {
        if (!mayStep())
        {
            // The file was the first step; the systems and the scene's placing are the last two.
            if (request.operation)
                request.operation->Internal_SetProgress(static_cast<float>(builder.StepsDone() + 1) /
                                                        static_cast<float>(builder.StepCount() + 3));
            return false;
        }
        // An object whose components name assets not loaded yet counts their files as a parse does.
        const uint64_t loadedBefore = Resources::Internal_BytesLoaded();
        builder.Step();
        charge(static_cast<double>(Resources::Internal_BytesLoaded() - loadedBefore) /
               PARSE_COST_BYTES_PER_STEP);
    }
    if (!job.prepared)
    {
        if (!mayStep())
            return false;
        PrepareSystems(builder);
        job.prepared = true;
    }
    if (!mayStep())
        return false;
    FinishLoad(job, request.mode);
    auto pile = std::make_shared<std::vector<nlohmann::json>>();
    pile->push_back(std::move(job.document));
    SceneManager::QueueLoadWork([pile] { return ReleaseSome(*pile, RELEASE_VALUES_PER_STEP); });
    return true;
}
} // namespace

Scene& SceneManager::GetActiveScene()
{
    State& s = S();
    if (!s.active)
    {
        // Objects made before any scene is loaded land in an untitled scene, as in an empty app.
        s.scenes.push_back(std::make_unique<Scene>("Untitled"));
        s.active = s.scenes.back().get();
    }
    return *s.active;
}

void SceneManager::SetActiveScene(Scene& scene)
{
    S().active = &scene;
}

// When loaded scenes share a name, the earliest loaded one wins. The persistent scene is not
// searched.
Scene* SceneManager::GetSceneByName(std::string_view name)
{
    for (const auto& scene : S().scenes)
        if (scene->Name() == name)
            return scene.get();
    return nullptr;
}

int32_t SceneManager::SceneCount()
{
    return static_cast<int32_t>(S().scenes.size());
}

Scene& SceneManager::GetSceneAt(int32_t index)
{
    State& s = S();
    if (index < 0 || index >= static_cast<int32_t>(s.scenes.size()))
        throw std::out_of_range("Scene index " + std::to_string(index) + " is out of range");
    return *s.scenes[static_cast<size_t>(index)];
}

// Made on first use and kept outside `scenes`, so Single loads and SceneCount pass it by.
Scene& SceneManager::PersistentScene()
{
    State& s = S();
    if (!s.persistent)
        s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    return *s.persistent;
}

Scene& SceneManager::CreateScene(std::string name)
{
    State& s = S();
    s.scenes.push_back(std::make_unique<Scene>(std::move(name)));
    Scene& scene = *s.scenes.back();
    if (!s.active)
        s.active = &scene;
    return scene;
}

std::vector<Scene*> SceneManager::Internal_LiveScenes()
{
    State& s = S();
    std::vector<Scene*> out;
    out.reserve(s.scenes.size() + 1);
    for (const auto& scene : s.scenes)
        out.push_back(scene.get());
    if (s.persistent)
        out.push_back(s.persistent.get());
    return out;
}

size_t SceneManager::Internal_LiveSceneCount()
{
    State& s = S();
    return s.scenes.size() + (s.persistent ? 1 : 0);
}

// The persistent scene sits just past the loaded ones: with two loaded, 0 and 1 are those, 2 is
// the persistent scene (null if not made yet) and 3 is null. An unload shifts the indices.
Scene* SceneManager::Internal_LiveSceneAt(size_t index)
{
    State& s = S();
    if (index < s.scenes.size())
        return s.scenes[index].get();
    return index == s.scenes.size() ? s.persistent.get() : nullptr;
}

void SceneManager::Internal_RemoveScene(Scene& scene)
{
    State& s = S();
    // Hooks run while the scene is still listed, so they can look it up.
    scene.Internal_DestroyAll();
    scene.Internal_SetLoaded(false);
    auto it =
        std::find_if(s.scenes.begin(), s.scenes.end(), [&](const auto& p) { return p.get() == &scene; });
    // The persistent scene leaves here: its objects are destroyed, but it is not in the list and
    // is not freed.
    if (it == s.scenes.end())
        return;
    // Keeps the scene alive past the erase, for the comparison with `active`; it is deleted on
    // return.
    std::unique_ptr<Scene> removed = std::move(*it);
    s.scenes.erase(it);
    // The earliest loaded of the remaining scenes takes over.
    if (s.active == removed.get())
        s.active = s.scenes.empty() ? nullptr : s.scenes.front().get();
}

const std::vector<std::string>& SceneManager::LoadableScenes()
{
    SceneList& list = S().list;
    const std::filesystem::path& folder = Application::AssetFolder();
    // Edits to the file are not seen while the folder stays the same; Internal_Reset drops the
    // cache.
    if (list.read && list.folder == folder)
        return list.names;
    // Cleared before parsing: if something below throws, `read` is still false and the next call
    // reads the file again.
    list = SceneList{};
    const std::filesystem::path file = folder / "Scenes" / "scenes.json";
    std::error_code error;
    if (std::filesystem::exists(file, error))
    {
        const nlohmann::json document = ObjectFile::ParseFile(file, SCENE_LIST_LABEL);
        const auto scenes = document.is_object() ? document.find("scenes") : document.end();
        if (!document.is_object() || scenes == document.end() || !scenes->is_array())
            throw AssetError(std::string(SCENE_LIST_LABEL) + ": expected {\"scenes\": [\"Name\", ...]}");
        for (const nlohmann::json& entry : *scenes)
        {
            // Names become file names, so they stay plain.
            const std::string name = entry.is_string() ? entry.get<std::string>() : std::string();
            if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name == "." ||
                name == "..")
                throw AssetError(std::string(SCENE_LIST_LABEL) + ": " + entry.dump() +
                                 " is not a scene name");
            list.names.push_back(name);
        }
    }
    // Set for a missing file too, so its absence is cached as an empty list.
    list.read = true;
    list.folder = folder;
    return list.names;
}

bool SceneManager::CanLoad(std::string_view name)
{
    return BuildIndexOf(name) >= 0;
}

std::string SceneManager::FirstSceneName()
{
    const auto& names = LoadableScenes();
    if (names.empty())
        throw AssetError(std::string(SCENE_LIST_LABEL) +
                         ": missing or lists no scene; there is no first scene");
    return names.front();
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode)
{
    RequireLoadable(name);
    S().pending.push_back({false, std::string(name), mode, nullptr, nullptr});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode)
{
    RequireLoadable(name);
    auto operation = std::make_shared<AsyncOperation>();
    S().pending.push_back({false, std::string(name), mode, nullptr, operation, true, nullptr});
    return operation;
}

// The scene stays loaded until the frame end. Asking twice queues two requests; once the first has
// unloaded the scene, the second completes with false.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene)
{
    if (!IsLoaded(&scene))
        return nullptr;
    auto operation = std::make_shared<AsyncOperation>();
    S().pending.push_back({true, scene.Name(), LoadSceneMode::Single, &scene, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name)
{
    Scene* scene = GetSceneByName(name);
    return scene ? UnloadSceneAsync(*scene) : nullptr;
}

Scene& SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode)
{
    std::unique_ptr<LoadJob> job = BeginLoad(name);
    job->parser->Step(job->parser->Size());
    BeginBuild(*job);
    while (job->builder->Step())
    {
    }
    Scene& scene = FinishLoad(*job, mode);
    // What the scene shows is laid out with the load, its glyphs rasterised: the frame after a load
    // made now (the first scene's, before the first frame) draws it without doing all of that at once.
    if (UISystem* ui = UISystem::Current())
        ui->UpdateNow();
    return scene;
}

void SceneManager::SetAsyncLoadBudget(double seconds)
{
    if (std::isnan(seconds) || seconds < 0.0)
        throw ArgumentError("SceneManager.AsyncLoadBudget: " + std::to_string(seconds) +
                            " s; a frame's loading time is 0 s or more");
    S().loadBudget = seconds;
}

double SceneManager::AsyncLoadBudget()
{
    return S().loadBudget;
}

bool SceneManager::IsLoading()
{
    return !S().pending.empty();
}

void SceneManager::QueueLoadWork(std::function<bool()> step)
{
    if (!step)
        throw ArgumentError("SceneManager.QueueLoadWork: the step is empty");
    S().work.push_back(std::move(step));
}

bool SceneManager::HasLoadWork()
{
    return !S().work.empty();
}

void SceneManager::Internal_ProcessPending()
{
    State& s = S();
    if (s.pending.empty() && s.work.empty())
        return;
    using SteadyClock = std::chrono::steady_clock;
    const SteadyClock::time_point start = SteadyClock::now();
    const double budget = s.loadBudget;
    const bool countSteps = Application::IsInitialised() && Application::GetClock().IsManual();
    const double stepBudget = budget * MANUAL_CLOCK_STEPS_PER_SECOND;
    double stepsTaken = 0.0;
    // The frame's first step always runs, so every load moves on whatever the budget.
    bool firstStep = true;
    auto mayStep = [&]
    {
        if (firstStep)
        {
            firstStep = false;
            stepsTaken = 1.0;
            return true;
        }
        if (countSteps)
            return stepsTaken++ < stepBudget;
        return std::chrono::duration<double>(SteadyClock::now() - start).count() < budget;
    };
    // A step that stands for more work than one (a file's parse) counts as that many on a manual clock.
    auto charge = [&](double steps)
    {
        if (countSteps)
            stepsTaken += steps;
    };
    // Requests made while these run (an Awake that loads the next scene) wait for the next frame end.
    size_t count = s.pending.size();
    while (count > 0 && !s.pending.empty())
    {
        Request& request = s.pending.front();
        bool succeeded = false;
        try
        {
            if (request.unload)
            {
                firstStep = false;
                succeeded = ExecuteUnload(request);
            }
            else if (!request.spread)
            {
                firstStep = false;
                LoadSceneNow(request.name, request.mode);
                succeeded = true;
            }
            else
            {
                if (!StepLoad(request, mayStep, charge))
                    break; // the budget is spent; it goes on at the next frame end
                succeeded = true;
            }
        }
        catch (const std::exception& e)
        {
            const std::string line = std::string(e.what()) + "; the scene \"" + request.name + "\" is not " +
                                     (request.unload ? "unloaded" : "loaded");
            // A scene that cannot be built is a broken build of the game, as a broken boot asset is:
            // the run stops and the executable reports this one line, rather than playing on without it.
            if (!request.unload && Application::IsInitialised())
                Application::Fail(line);
            else
                Log::Error(line);
        }
        // Out of the queue before its listeners run, which may ask for more.
        const Request done = std::move(s.pending.front());
        s.pending.pop_front();
        --count;
        if (done.operation)
        {
            try
            {
                done.operation->Internal_Complete(succeeded);
            }
            catch (const std::exception& e)
            {
                Log::Error("A listener of the scene operation for \"" + done.name + "\" failed: " + e.what());
            }
        }
    }
    // Load work takes what the loads left of the budget; a job queued by a step waits for the next frame.
    count = s.work.size();
    while (count > 0 && !s.work.empty() && mayStep())
    {
        bool more = false;
        try
        {
            more = s.work.front()();
        }
        catch (const std::exception& e)
        {
            Log::Error(std::string("SceneManager: load work failed: ") + e.what() + "; it is dropped");
        }
        if (!more)
        {
            s.work.pop_front();
            --count;
        }
    }
}

// Empties the scenes but keeps them registered, the persistent one last.
void SceneManager::Internal_DestroyAll()
{
    State& s = S();
    for (const auto& scene : s.scenes)
        scene->Internal_DestroyAll();
    if (s.persistent)
        s.persistent->Internal_DestroyAll();
}

void SceneManager::Internal_Reset()
{
    Internal_DestroyAll();
    State& s = S();
    s.scenes.clear();
    s.persistent.reset();
    s.active = nullptr;
    s.pending.clear();
    s.work.clear();
    s.list = SceneList{};
    s.loadBudget = DEFAULT_ASYNC_LOAD_BUDGET;
}
} // namespace Engine
