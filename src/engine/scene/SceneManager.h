#pragma once
#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class AsyncOperation;
class Scene;

enum class LoadSceneMode
{
    Single,
    Additive,
};

// The loaded scenes, the active one (where new objects go) and the persistent scene that holds
// objects marked DontDestroyOnLoad. Scenes load from assets/Scenes/<Name>.scene.json
// ({"name", "objects": [object trees]}); the loadable names are listed in assets/Scenes/scenes.json
// ({"scenes": [...]}), the first being the first scene of the app.
class SceneManager
{
public:
    // Loads whole at the end of this frame (or, behind a load under way, once that one is done). Single:
    // every loaded scene goes (the persistent one stays) and the new one becomes active; Additive: the new
    // one joins, the active scene stays. A name that scenes.json does not list throws AssetError now; a
    // broken scene file is logged at the frame end and the load is dropped.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads now and returns the scene (the first scene, tests). Throws AssetError, naming the scene
    // and its file, before anything changes when the file is missing or broken.
    static Scene& LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // As LoadScene, spread over as many frame ends as AsyncLoadBudget() needs, with an operation that
    // reports its progress and when it is done. The file is read, parsed and its objects built detached,
    // a step at a time; once all are built, the scene is placed (for Single: the other scenes unloaded)
    // and its objects woken in one step, so a scene's Awake and OnEnable keep the order a whole load
    // gives them, and Start follows in the next frame. Until then the scene is not listed and none of
    // its objects can be found. Requests, loads and unloads alike, finish in request order: one made
    // while a load is under way waits for it.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // Seconds of each frame end that asynchronous loads may take; a frame ends its load steps once
    // they are spent. The first step of a frame always runs (so 0 takes one step a frame), and a step
    // is never cut short: the longest are reading the file and placing the scene. Infinity loads
    // whole at the first frame end. ArgumentError for a negative or NaN budget.
    // On a manual clock (tests, fixed-step runs, recordings) the budget is counted in steps, at
    // MANUAL_CLOCK_STEPS_PER_SECOND, so a run loads over the same frames on any machine; reading a
    // scene file counts a step for every 8 KB of it, and parsing it (or the asset files its components
    // load) a step for every 512 bytes, about what that work takes on a desktop.
    static constexpr double DEFAULT_ASYNC_LOAD_BUDGET = 0.001;
    static constexpr double MANUAL_CLOCK_STEPS_PER_SECOND = 400'000.0; // a step is some 2.5 us
    static void SetAsyncLoadBudget(double seconds);
    static double AsyncLoadBudget();
    // Whether a load or unload is requested and not yet done.
    static bool IsLoading();
    // Work that goes with loading (building what a later frame shows), taken a step at a time at frame
    // ends after the pending loads, within the same budget: the step returns true while it has more to
    // do. Jobs run in the order queued; one that throws is logged and dropped.
    static void QueueLoadWork(std::function<bool()> step);
    // Whether queued load work is left.
    static bool HasLoadWork();
    // Unloads at the end of the frame, once the requests made before it are done; none when the scene
    // is not loaded (or is the persistent one).
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    // Whether scenes.json lists the name.
    static bool CanLoad(std::string_view name);
    // The names scenes.json lists, in order; empty when there is no scenes.json.
    static const std::vector<std::string>& LoadableScenes();
    // The first listed scene; AssetError when scenes.json is missing or lists none.
    static std::string FirstSceneName();

    // After a scene's objects were created and woken; after a scene's objects were destroyed.
    static inline Event<Scene&, LoadSceneMode> sceneLoaded;
    static inline Event<Scene&> sceneUnloaded;

    static Scene& GetActiveScene();
    static void SetActiveScene(Scene& scene);
    static Scene* GetSceneByName(std::string_view name);
    // Loaded scenes in load order, the persistent scene not included.
    static int32_t SceneCount();
    static Scene& GetSceneAt(int32_t index);
    static Scene& PersistentScene();
    // A new, empty loaded scene (additive); it becomes active when it is the only one.
    static Scene& CreateScene(std::string name);

    // Engine internals.
    static void Internal_Reset();
    static void Internal_DestroyAll();
    // Applies loads and unloads requested during the frame; called at the end of the frame.
    static void Internal_ProcessPending();
    static std::vector<Scene*> Internal_LiveScenes(); // loaded scenes plus the persistent one
    // The same without a list, for lookups that run every frame.
    static size_t Internal_LiveSceneCount();
    static Scene* Internal_LiveSceneAt(size_t index);
    static void Internal_RemoveScene(Scene& scene);
};
} // namespace Engine
