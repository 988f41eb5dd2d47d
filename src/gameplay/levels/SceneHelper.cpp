/*
 * Puts a check in front of the engine's scene loading and unloading, so a refused request comes
 * back as false. Reloading skips that check and passes on the active scene's own name.
 */
#include "gameplay/levels/SceneHelper.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"

namespace PXGameplay
{
void SceneHelper::ReloadScene()
{
    Engine::SceneManager::LoadScene(Engine::SceneManager::GetActiveScene().Name(),
                                    Engine::LoadSceneMode::Single);
}

bool SceneHelper::LoadSceneByName(const std::string& m_name, Engine::LoadSceneMode mode)
{
    if (!IsSceneValid(m_name))
        return false;
    Engine::SceneManager::LoadScene(m_name, mode);
    return true;
}

bool SceneHelper::IsSceneValid(const std::string& m_name)
{
    return Engine::SceneManager::CanLoad(m_name);
}

bool SceneHelper::UnloadScene(const std::string& m_name)
{
    Engine::Scene* scene = Engine::SceneManager::GetSceneByName(m_name);
    if (!scene || !scene->IsLoaded())
        return false;
    // True means only that unloading has begun; a null operation from the engine counts as
    // failure.
    return Engine::SceneManager::UnloadSceneAsync(*scene) != nullptr;
}
} // namespace PXGameplay
