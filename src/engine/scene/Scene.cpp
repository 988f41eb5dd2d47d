/*
 * Lists a scene's roots and tears them down: destroy hooks run over a copied list, not m_roots
 * itself, and the roots are deleted afterwards.
 */
#include "engine/scene/Scene.h"

#include "engine/core/GameObject.h"

namespace Engine
{
Scene::~Scene() { m_roots.clear(); }

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> out;
    out.reserve(m_roots.size());
    for (const auto& root : m_roots)
        out.push_back(root.get());
    return out;
}

void Scene::Internal_DestroyAll()
{
    for (GameObject* root : GetRootGameObjects())
        root->Internal_RunDestroyHooks();
    m_roots.clear();
}
} // namespace Engine
