#pragma once
#include "engine/core/Event.h"

#include <cstdint>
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
    // Loads at the end of this frame. Single: every loaded scene goes (the persistent one stays) and
    // the new one becomes active; Additive: the new one joins, the active scene stays. A name that
    // scenes.json does not list throws AssetError now; a broken scene file is logged at the frame end
    // and the load is dropped.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads now and returns the scene (the first scene, tests). Throws AssetError, naming the scene
    // and its file, before anything changes when the file is missing or broken.
    static Scene& LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // As LoadScene, with an operation that reports when it is done. Requests of one frame finish at
    // its end in request order; the scene's objects are created then.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads at the end of the frame; none when the scene is not loaded (or is the persistent one).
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
