/*
 * Keeps the loaded scenes, the active one and the persistent one in a single shared state, and
 * moves scenes in and out of it. Loads and unloads requested during a frame are checked, queued in
 * `pending` and carried out by Internal_ProcessPending, which calls LoadSceneNow or ExecuteUnload
 * for each. LoadSceneNow parses the file and builds the objects first, then unloads the old scenes
 * if asked to, registers the new one, places its roots and sends sceneLoaded. The list of loadable
 * names is cached per asset folder and decides which names may load.
 */
#include "engine/scene/SceneManager.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectFile.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace Engine
{
namespace
{
// Names the list in errors; the path itself is built from the asset folder.
const char* const SCENE_LIST_LABEL = "Scenes/scenes.json";

// One queued load or unload. `mode` matters only for loads, `scene` only for unloads, and
// `operation` is null when the request came from LoadScene.
struct Request
{
    bool unload = false;
    // A copy, so that messages can still name a scene that is gone by the time the request runs.
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    Scene* scene = nullptr; // unloads
    std::shared_ptr<AsyncOperation> operation;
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
    // Does not own. Null until the first scene arrives, and again once the last one is removed.
    Scene* active = nullptr;
    std::vector<Request> pending;
    SceneList list;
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
    // Counted when the request runs, not when it is made: with two scenes and an unload queued for
    // each, the first takes the count from 2 to 1 and the second is refused.
    if (S().scenes.size() == 1)
    {
        Log::Warning("SceneManager: \"" + request.name + "\" is the only loaded scene; it stays loaded");
        return false;
    }
    UnloadNow(*request.scene);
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
    S().pending.push_back({false, std::string(name), mode, nullptr, operation});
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
    RequireLoadable(name);
    const std::string sceneName(name);
    const std::string label = "Scenes/" + sceneName + ".scene.json";
    const std::filesystem::path file = Application::AssetFolder() / "Scenes" / (sceneName + ".scene.json");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        throw AssetError(label + ": the file of scene \"" + sceneName + "\" is missing");

    // Everything that can fail happens before the loaded scenes are touched.
    const nlohmann::json document = ObjectFile::ParseFile(file, label);
    if (!document.is_object())
        throw AssetError(label + ": expected {\"name\": \"" + sceneName + "\", \"objects\": [...]}");
    for (const auto& item : document.items())
        if (item.key() != "name" && item.key() != "objects")
            Log::Warning(label + ": unknown key \"" + item.key() + "\"; it is ignored");
    // The requested name wins over the one inside the file; a mismatch only warns.
    if (const auto named = document.find("name"); named != document.end() && *named != sceneName)
        Log::Warning(label + ": the file calls the scene " + named->dump() + "; it loads as \"" + sceneName +
                     "\"");
    const auto objects = document.find("objects");
    // This local list owns the new roots until PlaceRootsInScene takes them. A file without
    // "objects" loads as an empty scene.
    std::vector<std::unique_ptr<GameObject>> roots =
        ObjectFile::BuildRoots(objects == document.end() ? nlohmann::json::array() : *objects, label);

    State& s = S();
    if (mode == LoadSceneMode::Single)
    {
        // Walks a copy, since UnloadNow erases from `scenes`. The IsLoaded test skips a scene that
        // a hook or listener has removed meanwhile.
        std::vector<Scene*> loaded;
        for (const auto& scene : s.scenes)
            loaded.push_back(scene.get());
        for (Scene* scene : loaded)
            if (IsLoaded(scene))
                UnloadNow(*scene);
    }
    s.scenes.push_back(std::make_unique<Scene>(sceneName, BuildIndexOf(name)));
    Scene& scene = *s.scenes.back();
    // Set before the roots are placed, so code they run already meets the right active scene. An
    // Additive load becomes active only when there is none.
    if (mode == LoadSceneMode::Single || !s.active)
        s.active = &scene;
    if (mode == LoadSceneMode::Single)
        Detail::Times().levelLoadTime = Time::Time();
    Detail::PlaceRootsInScene(std::move(roots), scene);
    sceneLoaded.Send(scene, mode);
    return scene;
}

void SceneManager::Internal_ProcessPending()
{
    State& s = S();
    if (s.pending.empty())
        return;
    // Requests made while these run (an Awake that loads the next scene) wait for the next frame end.
    std::vector<Request> requests;
    requests.swap(s.pending);
    for (const Request& request : requests)
    {
        bool succeeded = false;
        // An exception leaves `succeeded` false, and the handler turns it into one line.
        try
        {
            if (request.unload)
                succeeded = ExecuteUnload(request);
            else
            {
                LoadSceneNow(request.name, request.mode);
                succeeded = true;
            }
        }
        catch (const std::exception& e)
        {
            // Reads, for example: Scenes/Game.scene.json: the file of scene "Game" is missing; the
            // scene "Game" is not loaded.
            const std::string line = std::string(e.what()) + "; the scene \"" + request.name + "\" is not " +
                                     (request.unload ? "unloaded" : "loaded");
            // A scene that cannot be built is a broken build of the game, as a broken boot asset is:
            // the run stops and the executable reports this one line, rather than playing on without it.
            if (!request.unload && Application::IsInitialised())
                Application::Fail(line);
            else
                Log::Error(line);
        }
        // Completed after a logged failure too, so that a caller polling IsDone does not wait
        // forever and can ask Succeeded.
        if (request.operation)
        {
            // A throwing listener is logged here, so the requests after this one still run.
            try
            {
                request.operation->Internal_Complete(succeeded);
            }
            catch (const std::exception& e)
            {
                Log::Error("A listener of the scene operation for \"" + request.name +
                           "\" failed: " + e.what());
            }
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
    // Hooks run first, while the scenes and the active one can still be looked up; only then is
    // the state dropped.
    Internal_DestroyAll();
    State& s = S();
    s.scenes.clear();
    s.persistent.reset();
    s.active = nullptr;
    // Requests go without being completed: operations already handed out for them stay not done.
    s.pending.clear();
    s.list = SceneList{};
}
} // namespace Engine
