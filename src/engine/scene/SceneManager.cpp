#include "engine/scene/SceneManager.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace Engine
{
namespace
{
struct State
{
    std::vector<std::unique_ptr<Scene>> scenes; // loaded, in load order
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
};
State& S()
{
    static State state;
    return state;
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

void SceneManager::SetActiveScene(Scene& scene) { S().active = &scene; }

Scene* SceneManager::GetSceneByName(std::string_view name)
{
    for (const auto& scene : S().scenes)
        if (scene->Name() == name)
            return scene.get();
    return nullptr;
}

int32_t SceneManager::SceneCount() { return static_cast<int32_t>(S().scenes.size()); }

Scene& SceneManager::GetSceneAt(int32_t index)
{
    State& s = S();
    if (index < 0 || index >= static_cast<int32_t>(s.scenes.size()))
        throw std::out_of_range("Scene index " + std::to_string(index) + " is out of range");
    return *s.scenes[static_cast<size_t>(index)];
}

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

void SceneManager::Internal_RemoveScene(Scene& scene)
{
    State& s = S();
    scene.Internal_DestroyAll();
    scene.Internal_SetLoaded(false);
    auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](const auto& p) { return p.get() == &scene; });
    if (it == s.scenes.end())
        return;
    std::unique_ptr<Scene> removed = std::move(*it);
    s.scenes.erase(it);
    if (s.active == removed.get())
        s.active = s.scenes.empty() ? nullptr : s.scenes.front().get();
}

void SceneManager::Internal_ProcessPending() {}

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
}
} // namespace Engine
