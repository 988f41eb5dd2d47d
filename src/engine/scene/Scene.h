#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class GameObject;

// A loaded scene: a name and the root objects it owns.
class Scene
{
public:
    explicit Scene(std::string name, int32_t buildIndex = -1) : m_name(std::move(name)), m_buildIndex(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return m_name; }
    int32_t BuildIndex() const { return m_buildIndex; }
    bool IsLoaded() const { return m_loaded; }
    int32_t RootCount() const { return static_cast<int32_t>(m_roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

    // Engine internals: the roots move in and out as objects are reparented.
    std::vector<std::unique_ptr<GameObject>>& Internal_Roots() { return m_roots; }
    void Internal_SetLoaded(bool loaded) { m_loaded = loaded; }
    // Runs the destroy hooks of every object, then deletes them.
    void Internal_DestroyAll();

private:
    std::string m_name;
    int32_t m_buildIndex;
    bool m_loaded = true;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};
} // namespace Engine
