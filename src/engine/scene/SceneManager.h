#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Scene;

enum class LoadSceneMode
{
    Single,
    Additive,
};

// The loaded scenes, the active one (where new objects go) and the persistent scene that holds
// objects marked DontDestroyOnLoad.
class SceneManager
{
public:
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
    static void Internal_RemoveScene(Scene& scene);
};
} // namespace Engine
